#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/store/SqliteHandles.h"

namespace Engine {

// The player's persistent values (progress, coins, settings): ints, floats and strings by
// case-sensitive key. Reads are served from memory; every write is committed to SQLite (WAL) as it
// is made, so a crash or kill never loses a completed write. Save() additionally forces the data to
// disk and refreshes a backup copy that a missing or damaged store file is restored from on the
// next open. Main thread only.
//
// What opening does with what it finds in the folder:
//   store.db healthy                     used as it is; keys it lost without deleting them (damage
//                                        no check sees) are taken back from the backup
//   store.db missing                     restored from store.db.bak if that is good, else a new store
//   store.db damaged (not SQLite, empty,  moved aside (never deleted) and restored from the backup if
//     no kv table, fails integrity_check) that is good, else a new store
//   store.db or the folder not writable, read into memory if it can be read (else the backup is);
//     or locked by another process       the file is left untouched and nothing this session
//                                        changes is saved
// The backup is only ever taken from a store that passes a full integrity check, is verified after
// it is written, and is never replaced by a store that lacks some of its keys unless those keys
// were deleted through this class (the log names them).
class KeyValueStore {
public:
    // Opens (creating if needed) folder/"store.db". Never fails; problems are reported through
    // Log::Error and Log::Warning, each naming the file.
    explicit KeyValueStore(std::filesystem::path folder);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // POPFOLD_DATA_DIR when set and non-empty (tests, side-by-side installs), else settingFolder.
    static std::filesystem::path DefaultFolder(const std::filesystem::path& settingFolder);

    // A missing key, or one holding another type, reads as the given default.
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, std::string def = "") const;

    // Setting a key that holds another type replaces it.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Makes every write so far durable (WAL checkpoint) and refreshes store.db.bak.
    void Save();

    // Logs every write and deletion as it goes to disk, for tests that kill the game and compare:
    // "Store: committing {...}" before it, "Store: committed {...}" once SQLite has it, the change
    // as one line of JSON ({"key":"Player_level","int":7}, {"delete":"key"}, {"deleteAll":true}).
    void SetLogCommits(bool on) { m_logCommits = on; }

    const std::filesystem::path& FilePath() const { return m_path; }
    // False when the store fell back to memory only; its values are then lost at exit.
    bool IsPersistent() const { return m_persistent; }
    const std::filesystem::path& BackupPath() const { return m_backupPath; }
    // Counts the changes made to the files in the folder (the open, every write, delete and save),
    // so a copy of the folder kept elsewhere (the browser's storage) can tell when it is behind.
    std::uint64_t DiskRevision() const { return m_diskRevision; }

private:
    using Value = std::variant<int, float, std::string>;
    using ValueMap = std::unordered_map<std::string, Value>;
    struct OpenResult;

    void Open();
    OpenResult TryOpen(const std::filesystem::path& file, bool mayBeNew);
    static int LoadValues(sqlite3* db, ValueMap& values, int& skipped, std::string& error);
    // Reads a store file without writing anything beside or into it.
    static bool ReadOnly(const std::filesystem::path& file, ValueMap& values, std::string& error);
    // The same, from a scratch copy of the file and its -wal.
    static bool ReadCopy(const std::filesystem::path& file, ValueMap& values, std::string& error);
    bool RestoreBackup();
    void KeepUntouched(const std::string& why);
    std::filesystem::path MoveAside(const std::filesystem::path& file);
    void UseMemoryOnly();
    void Put(const std::string& key, Value value);
    // Runs one change's statements (a function returning SQLite's code), logging around it when asked.
    template <class Commit>
    int Committed(const std::string& change, Commit&& commit);
    bool RefreshBackup(std::string& error);
    // Keys of the backup (read into backup) that store lacks and that were not deleted on purpose.
    bool BackupKeysLost(const ValueMap& store, std::vector<std::string>& lost, ValueMap& backup,
                        std::string& error);
    void TakeBackLostKeys();

    std::filesystem::path m_folder;
    std::filesystem::path m_path;
    std::filesystem::path m_backupPath;
    bool m_persistent = false;
    std::uint64_t m_diskRevision = 0;
    bool m_logCommits = false;
    ValueMap m_values;
    // Declared before the statements so it is closed after they are finalized.
    SqliteDb m_db;
    SqliteStatement m_upsert;
    SqliteStatement m_delete;
    SqliteStatement m_deleteAll;
    SqliteStatement m_markDeleted;
    SqliteStatement m_markAllDeleted;
};

}  // namespace Engine
