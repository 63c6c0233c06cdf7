#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"

namespace Engine {
namespace {

constexpr const char* kFileName = "store.db";
constexpr int kBusyTimeoutMs = 1000;

// Stored beside each value: SQLite would hand a NaN float back as NULL, and the kind keeps it a float.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

std::string ErrorText(sqlite3* db, int rc) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Conditions that say nothing about the file's health; moving the file aside over them would throw
// away a good store (another instance holding the lock, a full disk, a read-only mount).
bool IsTransient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

int Prepare(sqlite3* db, const char* sql, SqliteStatement& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The first column of the first row as text, for pragmas that answer with one word.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    SqliteStatement statement;
    int rc = Prepare(db, sql, statement);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        out = text != nullptr ? text : "";
        return SQLITE_OK;
    }
    out.clear();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The full check, not quick_check: the store is small, and quick_check passes damage such as rows
// out of key order, which reads back as the wrong value for a key.
int CheckIntegrity(sqlite3* db, std::string& error) {
    std::string verdict;
    int rc = QueryText(db, "PRAGMA integrity_check(1)", verdict);
    if (rc != SQLITE_OK) {
        error = ErrorText(db, rc);
        return rc;
    }
    if (verdict != "ok") {
        error = "integrity check failed: " + verdict;
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

// An existing store that lacks its table was emptied or replaced by something else; opening it as a
// new store would hide the loss and later overwrite the backup with nothing.
int CheckHasTable(sqlite3* db, std::string& error) {
    std::string name;
    int rc = QueryText(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'kv'", name);
    if (rc != SQLITE_OK) {
        error = ErrorText(db, rc);
        return rc;
    }
    if (name.empty()) {
        error = "it holds no store table";
        return SQLITE_NOTADB;
    }
    return SQLITE_OK;
}

// The operating system refused the access (permissions, a read-only disk): the file may well be
// healthy, so nothing may be moved or replaced over it.
bool IsRefused(sqlite3* db, int rc) {
    if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_PERM || (rc & 0xff) == SQLITE_AUTH) {
        return true;
    }
    if (db == nullptr) return false;
    const int err = sqlite3_system_errno(db);
    return err == EACCES || err == EPERM || err == EROFS;
}

bool FolderWritable(const std::filesystem::path& folder) {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool SameValues(const auto& a, const auto& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a) {
        auto it = b.find(key);
        if (it == b.end() || it->second.index() != value.index()) return false;
        const float* fa = std::get_if<float>(&value);
        if (fa != nullptr) {
            const float fb = std::get<float>(it->second);
            if (!(std::isnan(*fa) && std::isnan(fb)) && std::memcmp(fa, &fb, sizeof(float)) != 0) {
                return false;
            }
        } else if (it->second != value) {
            return false;
        }
    }
    return true;
}

// "2 keys ("a", "b")" for messages, at most five of them by name.
std::string NamedKeys(const std::vector<std::string>& keys) {
    std::string names;
    for (std::size_t i = 0; i < keys.size() && i < 5; ++i) names += (i ? ", \"" : "\"") + keys[i] + "\"";
    if (keys.size() > 5) names += ", ...";
    return std::to_string(keys.size()) + (keys.size() == 1 ? " key (" : " keys (") + names + ")";
}

std::string ColumnString(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// Leaves a reused statement reset and unbound when the write using it ends, so it holds no pointers
// into the caller's strings and no open read.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

int Step(sqlite3_stmt* statement) {
    ResetOnExit reset{statement};
    int rc = sqlite3_step(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

struct KeyValueStore::OpenResult {
    int code = SQLITE_OK;
    std::string message;
    bool refused = false;
    bool Ok() const { return code == SQLITE_OK; }
};

KeyValueStore::KeyValueStore(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_path(m_folder / kFileName), m_backupPath(WithSuffix(m_path, ".bak")) {
    Open();
    // Opening may have created the file, moved a damaged one aside or restored the backup.
    m_diskRevision = 1;
}

KeyValueStore::~KeyValueStore() = default;

std::filesystem::path KeyValueStore::DefaultFolder(const std::filesystem::path& settingFolder) {
    const char* overrideDir = std::getenv("POPFOLD_DATA_DIR");
    if (overrideDir != nullptr && *overrideDir != '\0') return overrideDir;
    return settingFolder;
}

int KeyValueStore::GetInt(const std::string& key, int def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : def;
}

float KeyValueStore::GetFloat(const std::string& key, float def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const float* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : def;
}

std::string KeyValueStore::GetString(const std::string& key, std::string def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : def;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    Put(key, value);
}
void KeyValueStore::SetFloat(const std::string& key, float value) {
    Put(key, value);
}
void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

bool KeyValueStore::HasKey(const std::string& key) const {
    return m_values.contains(key);
}

template <class Commit>
int KeyValueStore::Committed(const std::string& change, Commit&& commit) {
    if (m_logCommits) Log::Info("Store: committing " + change);
    const int rc = commit();
    if (m_logCommits && rc == SQLITE_OK) Log::Info("Store: committed " + change);
    return rc;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    auto it = m_values.find(key);
    // The map mirrors the table, so a key missing here is missing on disk too.
    if (it == m_values.end()) return;
    if (m_delete) {
        const std::string change = m_logCommits ? nlohmann::json{{"delete", key}}.dump() : std::string();
        const int rc = Committed(change, [&] {
            // Marked first: the backup may then drop the key, and a crash in between leaves only a mark.
            sqlite3_bind_text64(m_markDeleted.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            int code = Step(m_markDeleted.get());
            if (code == SQLITE_OK) {
                sqlite3_bind_text64(m_delete.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
                code = Step(m_delete.get());
            }
            return code;
        });
        ++m_diskRevision;
        if (rc != SQLITE_OK) {
            Log::Error("KeyValueStore: could not delete \"" + key + "\" from " + m_path.string() + ": " +
                       ErrorText(m_db.get(), rc));
        }
    }
    m_values.erase(it);
}

void KeyValueStore::DeleteAll() {
    if (m_deleteAll) {
        const int rc =
            Committed(m_logCommits ? nlohmann::json{{"deleteAll", true}}.dump() : std::string(), [&] {
                const int code = Step(m_markAllDeleted.get());
                return code == SQLITE_OK ? Step(m_deleteAll.get()) : code;
            });
        ++m_diskRevision;
        if (rc != SQLITE_OK) {
            Log::Error("KeyValueStore: could not clear " + m_path.string() + ": " +
                       ErrorText(m_db.get(), rc));
        }
    }
    m_values.clear();
}

void KeyValueStore::Put(const std::string& key, Value value) {
    auto it = m_values.find(key);
    if (it != m_values.end() && it->second.index() == value.index()) {
        // Games set the same value over and over (every frame, every screen); skip the disk for those.
        // Floats compare by bits so -0 replaces 0 and a NaN does not force a write each time.
        const float* oldFloat = std::get_if<float>(&it->second);
        const float* newFloat = std::get_if<float>(&value);
        bool same =
            oldFloat != nullptr ? std::memcmp(oldFloat, newFloat, sizeof(float)) == 0 : it->second == value;
        if (same) return;
    }

    if (m_upsert) {
        sqlite3_stmt* statement = m_upsert.get();
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int));
            sqlite3_bind_int(statement, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Float));
            sqlite3_bind_double(statement, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_int(statement, 2, static_cast<int>(Kind::String));
            sqlite3_bind_text64(statement, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        std::string change;
        if (m_logCommits) {
            nlohmann::json line{{"key", key}};
            std::visit(
                [&line](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    line[std::is_same_v<V, int> ? "int" : std::is_same_v<V, float> ? "float" : "string"] = v;
                },
                value);
            change = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
        const int rc = Committed(change, [statement] { return Step(statement); });
        ++m_diskRevision;
        if (rc != SQLITE_OK) {
            // Keep the value in memory anyway: the session goes on, only persistence is lost.
            Log::Error("KeyValueStore: could not write \"" + key + "\" to " + m_path.string() + ": " +
                       ErrorText(m_db.get(), rc));
        }
    }

    if (it != m_values.end()) {
        it->second = std::move(value);
    } else {
        m_values.emplace(key, std::move(value));
    }
}

void KeyValueStore::Save() {
    // A memory-only store must not overwrite the backup that may still hold the player's values.
    if (!m_persistent) return;
    ++m_diskRevision;
    // With synchronous=NORMAL commits reach the OS but are not fsynced; a checkpoint syncs the WAL and
    // the database file, so after this even a power cut keeps the data.
    int rc = sqlite3_wal_checkpoint_v2(m_db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("KeyValueStore: could not flush " + m_path.string() + ": " + ErrorText(m_db.get(), rc));
    }
    std::string error;
    if (!RefreshBackup(error)) {
        Log::Error("KeyValueStore: kept the previous backup " + m_backupPath.string() + ": " + error);
    }
}

bool KeyValueStore::BackupKeysLost(const ValueMap& store, std::vector<std::string>& lost, ValueMap& backup,
                                   std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(m_backupPath, ec)) return true;
    std::string unreadable;
    // A backup that no longer reads holds nothing worth keeping over a healthy store.
    if (!ReadOnly(m_backupPath, backup, unreadable)) return true;

    SqliteStatement isDeleted;
    int rc = Prepare(m_db.get(), "SELECT 1 FROM kv_deleted WHERE key = ?1", isDeleted);
    if (rc != SQLITE_OK) {
        error = ErrorText(m_db.get(), rc);
        return false;
    }
    for (const auto& [key, value] : backup) {
        if (store.contains(key)) continue;
        ResetOnExit reset{isDeleted.get()};
        sqlite3_bind_text64(isDeleted.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        rc = sqlite3_step(isDeleted.get());
        if (rc == SQLITE_DONE) {
            lost.push_back(key);
        } else if (rc != SQLITE_ROW) {
            error = ErrorText(m_db.get(), rc);
            return false;
        }
    }
    std::sort(lost.begin(), lost.end());
    return true;
}

bool KeyValueStore::RefreshBackup(std::string& error) {
    // Damage that reached the file since it was opened must not reach the backup too.
    if (CheckIntegrity(m_db.get(), error) != SQLITE_OK) {
        error = m_path.string() + " fails its check (" + error + ")";
        return false;
    }
    // What the file holds, which is what the copy will hold: the guard and the check go by it.
    ValueMap source;
    int skipped = 0;
    if (LoadValues(m_db.get(), source, skipped, error) != SQLITE_OK) return false;
    std::vector<std::string> lost;
    ValueMap backup;
    if (!BackupKeysLost(source, lost, backup, error)) return false;
    if (!lost.empty()) {
        error = "the store lacks " + NamedKeys(lost) + " that were never deleted";
        return false;
    }

    // Written beside the old backup and renamed over it, so a crash mid-copy keeps the previous one.
    const std::filesystem::path newPath = WithSuffix(m_path, ".bak-new");
    std::error_code ec;
    std::filesystem::remove(newPath, ec);
    std::filesystem::remove(WithSuffix(newPath, "-journal"), ec);

    auto fail = [&](std::string message) {
        error = std::move(message);
        std::filesystem::remove(newPath, ec);
        return false;
    };

    {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(newPath.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        SqliteDb copy(raw);
        if (rc != SQLITE_OK) return fail(ErrorText(copy.get(), rc));

        SqliteBackup backup(sqlite3_backup_init(copy.get(), "main", m_db.get(), "main"));
        if (!backup) return fail(ErrorText(copy.get(), sqlite3_errcode(copy.get())));
        rc = sqlite3_backup_step(backup.get(), -1);
        int finished = sqlite3_backup_finish(backup.release());
        if (rc != SQLITE_DONE) return fail(sqlite3_errstr(rc));
        if (finished != SQLITE_OK) return fail(ErrorText(copy.get(), finished));

        // The copied header still says WAL. Reading the schema makes the connection notice, and
        // switching to a rollback journal leaves the backup as one self-contained file that can be
        // checked read-only later without sprouting -wal/-shm files. The deletion marks are spent
        // once the backup has dropped those keys.
        std::string mode;
        rc = Exec(copy.get(), "SELECT count(*) FROM sqlite_master");
        if (rc == SQLITE_OK) rc = QueryText(copy.get(), "PRAGMA journal_mode=DELETE", mode);
        if (rc == SQLITE_OK) rc = Exec(copy.get(), "DELETE FROM kv_deleted");
        if (rc != SQLITE_OK) return fail(ErrorText(copy.get(), rc));
    }

    // Verified as a restore would read it, against what the store holds on disk.
    ValueMap written;
    std::string problem;
    if (!ReadOnly(newPath, written, problem))
        return fail("the new copy does not read back (" + problem + ")");
    if (!SameValues(written, source)) return fail("the new copy does not match the store");

    std::filesystem::rename(newPath, m_backupPath, ec);
    if (ec) return fail(ec.message());
    if (Exec(m_db.get(), "DELETE FROM kv_deleted") != SQLITE_OK) {
        Log::Warning("KeyValueStore: could not clear the deletion marks in " + m_path.string() + ": " +
                     ErrorText(m_db.get(), sqlite3_errcode(m_db.get())));
    }
    return true;
}

void KeyValueStore::Open() {
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    if (ec) {
        Log::Error("KeyValueStore: cannot create the folder " + m_folder.string() + " for " +
                   m_path.string() + " (" + ec.message() + "); values are kept for this session only");
        UseMemoryOnly();
        return;
    }
    if (!FolderWritable(m_folder)) {
        KeepUntouched("the folder " + m_folder.string() + " is not writable: " + std::strerror(errno));
        return;
    }

    if (!std::filesystem::exists(m_path, ec)) {
        if (std::filesystem::exists(m_backupPath, ec)) {
            Log::Warning("KeyValueStore: " + m_path.string() + " is missing");
            if (RestoreBackup()) return;
        }
        OpenResult fresh = TryOpen(m_path, true);
        if (fresh.Ok()) return;
        Log::Error("KeyValueStore: cannot create " + m_path.string() + " (" + fresh.message +
                   "); values are kept for this session only");
        UseMemoryOnly();
        return;
    }

    OpenResult opened = TryOpen(m_path, false);
    if (opened.Ok()) {
        TakeBackLostKeys();
        return;
    }

    if (opened.refused) {
        KeepUntouched(opened.message);
        return;
    }
    if (IsTransient(opened.code)) {
        Log::Error("KeyValueStore: cannot use " + m_path.string() + " (" + opened.message +
                   "); leaving it untouched, values are kept for this session only");
        UseMemoryOnly();
        return;
    }

    Log::Error("KeyValueStore: cannot read " + m_path.string() + " (" + opened.message + ")");
    const std::filesystem::path aside = MoveAside(m_path);
    if (aside.empty()) {
        UseMemoryOnly();
        return;
    }
    Log::Warning("KeyValueStore: moved the damaged store to " + aside.string());
    if (RestoreBackup()) return;

    OpenResult fresh = TryOpen(m_path, true);
    if (fresh.Ok()) {
        Log::Warning("KeyValueStore: no usable backup; " + m_path.string() + " starts empty");
        return;
    }
    Log::Error("KeyValueStore: cannot create " + m_path.string() + " (" + fresh.message +
               "); values are kept for this session only");
    UseMemoryOnly();
}

bool KeyValueStore::ReadCopy(const std::filesystem::path& file, ValueMap& values, std::string& error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "popfold-store-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = std::string("no scratch folder: ") + std::strerror(errno);
        return false;
    }
    const std::filesystem::path scratch = pattern;
    const std::filesystem::path copy = scratch / kFileName;
    std::error_code ec;
    std::filesystem::copy_file(file, copy, ec);
    // The -wal holds the writes made since the last checkpoint.
    if (!ec && std::filesystem::exists(WithSuffix(file, "-wal"), ec)) {
        std::filesystem::copy_file(WithSuffix(file, "-wal"), WithSuffix(copy, "-wal"), ec);
    }
    bool ok = false;
    if (ec) {
        error = ec.message();
    } else {
        ok = ReadOnly(copy, values, error);
    }
    std::filesystem::remove_all(scratch, ec);
    return ok;
}

void KeyValueStore::TakeBackLostKeys() {
    std::vector<std::string> lost;
    ValueMap backup;
    std::string error;
    if (!BackupKeysLost(m_values, lost, backup, error) || lost.empty()) return;
    // A healthy-looking store that lost rows it never deleted: damage no check sees (a key's bytes
    // changed, say). The backup's values come back; everything newer in the store stays.
    for (const std::string& key : lost) Put(key, backup.at(key));
    Log::Warning("KeyValueStore: " + m_path.string() + " lacked " + NamedKeys(lost) +
                 " that were never deleted; took them back from " + m_backupPath.string());
}

void KeyValueStore::KeepUntouched(const std::string& why) {
    UseMemoryOnly();
    std::string problem;
    std::string from = m_path.string();
    // From a copy: even a read-only connection leaves -shm and -wal files beside a WAL store, and
    // cannot read one at all in a folder it may not write.
    if (!ReadCopy(m_path, m_values, problem)) {
        m_values.clear();
        std::string backupProblem;
        if (ReadOnly(m_backupPath, m_values, backupProblem)) {
            from = m_backupPath.string() + " (" + m_path.string() + " does not read: " + problem + ")";
        } else {
            m_values.clear();
            from.clear();
        }
    }
    Log::Warning("KeyValueStore: cannot write to " + m_path.string() + " (" + why +
                 "); leaving it untouched. This session's progress will not be saved" +
                 (from.empty() ? "; starting from nothing" : "; read from " + from));
}

KeyValueStore::OpenResult KeyValueStore::TryOpen(const std::filesystem::path& file, bool mayBeNew) {
    UseMemoryOnly();

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteDb db(raw);
    auto failed = [&](int code, std::string message) {
        return OpenResult{code, std::move(message), IsRefused(db.get(), code)};
    };
    if (rc != SQLITE_OK) return failed(rc, ErrorText(db.get(), rc));
    // SQLite quietly falls back to reading a file it may not write.
    if (sqlite3_db_readonly(db.get(), "main") == 1) return failed(SQLITE_READONLY, "the file is read-only");
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Until the file has proven healthy, closing must not checkpoint into it or delete its -wal:
    // a damaged store is kept aside exactly as it was found.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Check before anything writes to the file: switching a damaged file to WAL could make it worse.
    std::string error;
    rc = CheckIntegrity(db.get(), error);
    if (rc == SQLITE_OK && !mayBeNew) rc = CheckHasTable(db.get(), error);
    if (rc != SQLITE_OK) return failed(rc, error);

    std::string mode;
    rc = QueryText(db.get(), "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return failed(rc, ErrorText(db.get(), rc));
    if (mode != "wal") {
        Log::Warning("KeyValueStore: " + file.string() + " cannot use WAL here and runs in " + mode +
                     " mode");
    }
    // NORMAL in WAL mode: each commit is safe against a crash of the process (it is in the OS's
    // hands), and Save() adds the fsync for power loss.
    rc = Exec(db.get(), "PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK) {
        rc =
            Exec(db.get(),
                 "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
                 " WITHOUT ROWID");
    }
    // Keys deleted on purpose since the last backup, so that the backup may drop them too.
    if (rc == SQLITE_OK) {
        rc = Exec(db.get(),
                  "CREATE TABLE IF NOT EXISTS kv_deleted (key TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID");
    }
    if (rc != SQLITE_OK) return failed(rc, ErrorText(db.get(), rc));

    ValueMap values;
    int skipped = 0;
    rc = LoadValues(db.get(), values, skipped, error);
    if (rc != SQLITE_OK) return failed(rc, error);

    SqliteStatement upsert;
    SqliteStatement remove;
    SqliteStatement removeAll;
    SqliteStatement markDeleted;
    SqliteStatement markAllDeleted;
    rc = Prepare(db.get(), "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)", upsert);
    if (rc == SQLITE_OK) rc = Prepare(db.get(), "DELETE FROM kv WHERE key = ?1", remove);
    if (rc == SQLITE_OK) rc = Prepare(db.get(), "DELETE FROM kv", removeAll);
    if (rc == SQLITE_OK)
        rc = Prepare(db.get(), "INSERT OR IGNORE INTO kv_deleted (key) VALUES (?1)", markDeleted);
    if (rc == SQLITE_OK) {
        rc = Prepare(db.get(), "INSERT OR IGNORE INTO kv_deleted (key) SELECT key FROM kv", markAllDeleted);
    }
    if (rc != SQLITE_OK) return failed(rc, ErrorText(db.get(), rc));

    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (skipped > 0) {
        Log::Warning("KeyValueStore: ignored " + std::to_string(skipped) + " unreadable entries in " +
                     file.string());
    }
    m_db = std::move(db);
    m_upsert = std::move(upsert);
    m_delete = std::move(remove);
    m_deleteAll = std::move(removeAll);
    m_markDeleted = std::move(markDeleted);
    m_markAllDeleted = std::move(markAllDeleted);
    m_values = std::move(values);
    m_persistent = true;
    return {};
}

int KeyValueStore::LoadValues(sqlite3* db, ValueMap& values, int& skipped, std::string& error) {
    SqliteStatement select;
    int rc = Prepare(db, "SELECT key, kind, value FROM kv", select);
    if (rc != SQLITE_OK) {
        error = ErrorText(db, rc);
        return rc;
    }
    sqlite3_stmt* row = select.get();
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        std::string key = ColumnString(row, 0);
        const int type = sqlite3_column_type(row, 2);
        switch (static_cast<Kind>(sqlite3_column_int(row, 1))) {
            case Kind::Int: {
                const sqlite3_int64 value = sqlite3_column_int64(row, 2);
                if (type == SQLITE_INTEGER && value >= std::numeric_limits<int>::min() &&
                    value <= std::numeric_limits<int>::max()) {
                    values.insert_or_assign(std::move(key), static_cast<int>(value));
                    continue;
                }
                break;
            }
            case Kind::Float:
                if (type == SQLITE_NULL) {
                    values.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
                    continue;
                }
                if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
                    values.insert_or_assign(std::move(key),
                                            static_cast<float>(sqlite3_column_double(row, 2)));
                    continue;
                }
                break;
            case Kind::String:
                if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
                    values.insert_or_assign(std::move(key), ColumnString(row, 2));
                    continue;
                }
                break;
        }
        ++skipped;
    }
    if (rc != SQLITE_DONE) {
        error = ErrorText(db, rc);
        return rc;
    }
    return SQLITE_OK;
}

bool KeyValueStore::ReadOnly(const std::filesystem::path& file, ValueMap& values, std::string& error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK) {
        error = ErrorText(db.get(), rc);
        return false;
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    if (CheckIntegrity(db.get(), error) != SQLITE_OK || CheckHasTable(db.get(), error) != SQLITE_OK) {
        return false;
    }
    int skipped = 0;
    return LoadValues(db.get(), values, skipped, error) == SQLITE_OK;
}

bool KeyValueStore::RestoreBackup() {
    std::error_code ec;
    if (!std::filesystem::exists(m_backupPath, ec)) return false;

    // Probe the backup read-only first, so a bad one is never copied into place.
    ValueMap probe;
    std::string problem;
    if (!ReadOnly(m_backupPath, probe, problem)) {
        Log::Warning("KeyValueStore: the backup " + m_backupPath.string() + " is unreadable too (" + problem +
                     ")");
        // Kept aside rather than overwritten by the next save.
        const std::filesystem::path aside = MoveAside(m_backupPath);
        if (!aside.empty()) Log::Warning("KeyValueStore: moved the damaged backup to " + aside.string());
        return false;
    }

    std::filesystem::copy_file(m_backupPath, m_path, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        Log::Warning("KeyValueStore: cannot copy " + m_backupPath.string() + " to " + m_path.string() + " (" +
                     ec.message() + ")");
        return false;
    }
    OpenResult restored = TryOpen(m_path, false);
    if (restored.Ok()) {
        Log::Warning("KeyValueStore: restored " + m_path.string() + " from " + m_backupPath.string());
        return true;
    }
    Log::Warning("KeyValueStore: the restored copy of " + m_backupPath.string() + " does not open (" +
                 restored.message + ")");
    MoveAside(m_path);
    return false;
}

std::filesystem::path KeyValueStore::MoveAside(const std::filesystem::path& file) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string stamp = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    const std::filesystem::path base = WithSuffix(WithSuffix(file, ".corrupt-"), stamp);

    std::error_code ec;
    auto taken = [&](const std::filesystem::path& p) {
        return std::filesystem::exists(p, ec) || std::filesystem::exists(WithSuffix(p, "-wal"), ec);
    };
    std::filesystem::path aside = base;
    for (int n = 1; taken(aside); ++n) aside = WithSuffix(WithSuffix(base, "."), std::to_string(n));

    std::filesystem::rename(file, aside, ec);
    if (ec) {
        Log::Error("KeyValueStore: cannot move " + file.string() + " aside (" + ec.message() +
                   "); values are kept for this session only");
        return {};
    }
    // The -wal belongs to the damaged file; left behind it would be replayed into the fresh store.
    // Named after the moved file so SQLite pairs them again if someone opens it to investigate.
    for (const char* sidecar : {"-wal", "-shm"}) {
        const std::filesystem::path from = WithSuffix(file, sidecar);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, WithSuffix(aside, sidecar), ec);
        if (ec) {
            Log::Error("KeyValueStore: cannot move " + from.string() + " aside (" + ec.message() +
                       "); values are kept for this session only");
            return {};
        }
    }
    return aside;
}

void KeyValueStore::UseMemoryOnly() {
    m_upsert.reset();
    m_delete.reset();
    m_deleteAll.reset();
    m_markDeleted.reset();
    m_markAllDeleted.reset();
    m_db.reset();
    m_values.clear();
    m_persistent = false;
}

}  // namespace Engine
