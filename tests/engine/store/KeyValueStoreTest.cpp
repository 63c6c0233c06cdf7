/*
 * Drives a folder-backed key/value store through its public calls and then checks it from a newly
 * opened instance, since a reopen shows what really reached the disk. A fixture gives each test a
 * private folder; small helpers damage files, read them raw or change rows through a separate
 * SQLite connection. The cases run from plain round trips to damaged, locked and unusable storage
 * and a writer process killed in mid-stream. Many inner braces matter: they close one store before
 * its files are touched or opened again. Log output is captured and checked along with the values.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "engine/log/Log.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Replaces the whole file. The stream is flushed and closed when the function returns, so a store
// opened on the next line sees the complete bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The caller's seed fixes the bytes, so a failing run can be repeated exactly. Different seeds
// keep the damaged store and the damaged backup from having the same content.
std::string Garbage(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// Appends characters without a path separator: "store.db" with "-wal" gives the sibling
// "store.db-wal", where operator/ would give a path below it. The path is taken by value, so the
// caller's copy stays as it was.
fs::path WithSuffix(fs::path path, const char* suffix) {
    path += suffix;
    return path;
}

// Keys written by the child in the kill test.
std::string WriterKey(int i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

// Each test works in a fresh folder of its own; the store's folder itself does not exist yet, so
// every test also covers the store creating it.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterized tests contain a slash, as in ".../GoodBackup", which would
        // otherwise be read as a folder separator.
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id and a random number keep parallel runs apart, and also keep a run away
        // from a folder left behind by one that crashed.
        m_root = fs::temp_directory_path() / ("popfold-kvstore-" + name + "-" + std::to_string(getpid()) +
                                              "-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_root);
        // Two levels below the root, so the store has to create a missing parent as well as the
        // folder itself.
        m_folder = m_root / "save" / "slot";
    }

    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    fs::path StorePath() const { return m_folder / "store.db"; }

    // Lists the databases that recovery moved out of the way. Their -wal and -shm companions share
    // the prefix and are skipped, so one recovery counts as one entry. The iterator throws if the
    // folder is missing, so call this only after a store has created it.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("store.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    fs::path m_root;
    fs::path m_folder;
};

using Stored = std::variant<int, float, std::string>;

struct Entry {
    std::string key;
    Stored value;
};

// The type held in the variant picks the getter. The fallback handed to that getter differs from
// the expected value, so a failed lookup cannot pass by luck. A failed ASSERT leaves only this
// helper, and the caller's loop goes on with the next entry.
void ExpectHolds(const KeyValueStore& store, const Entry& entry) {
    SCOPED_TRACE("key \"" + entry.key + "\"");
    ASSERT_TRUE(store.HasKey(entry.key));
    if (const int* i = std::get_if<int>(&entry.value)) {
        // Flipping the lowest bit gives a different fallback for any int, 1250 becoming 1251, and
        // unlike adding one it cannot overflow at the maximum.
        EXPECT_EQ(store.GetInt(entry.key, *i ^ 1), *i);
    } else if (const float* f = std::get_if<float>(&entry.value)) {
        // Bitwise, so -0 and NaN must come back exactly as written.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(entry.key, 12345.f)),
                  std::bit_cast<std::uint32_t>(*f))
            << store.GetFloat(entry.key) << " vs " << *f;
    } else {
        EXPECT_EQ(store.GetString(entry.key, "<default>"), std::get<std::string>(entry.value));
    }
}

TEST_F(KeyValueStoreTest, ValuesSurviveReopen) {
    // Three spellings of one word show that keys are case sensitive. The embedded NUL needs its
    // explicit length of 3, or the string would end after "a". The empty key and the one full of
    // quotes must be stored as plain data like any other.
    const std::vector<Entry> entries = {
        {"coins", 1250},
        {"Coins", -3},
        {"COINS", std::string("upper")},
        {"intMin", std::numeric_limits<int>::min()},
        {"intMax", std::numeric_limits<int>::max()},
        {"volume", 0.75f},
        {"negativeZero", -0.0f},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"infinity", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"toast", std::string("金币不足")},
        {"关卡", 17},
        {"emptyString", std::string()},
        {"embeddedNul", std::string("a\0b", 3)},
        {"", std::string("empty key")},
        {"'; DROP TABLE kv; --", std::string("it's \"quoted\"")},
    };

    // A clean close must persist on its own; Save() only adds durability and the backup.
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "with Save()" : "without Save()");
        // Each pass has its own folder, so the pass with Save() cannot succeed on data left by the
        // one without it.
        m_folder = m_root / (save ? "saved" : "closed") / "slot";
        {
            KeyValueStore store(m_folder);
            ASSERT_TRUE(store.IsPersistent());
            // Overwrite once so the reopen proves the last write wins, not the first.
            for (const Entry& e : entries) store.SetString(e.key, "stale");
            for (const Entry& e : entries) {
                // Calls the setter that matches the stored type. The branches must be "if
                // constexpr": with a plain if, SetInt would also have to compile for a string.
                std::visit(
                    [&](const auto& v) {
                        using T = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<T, int>) store.SetInt(e.key, v);
                        if constexpr (std::is_same_v<T, float>) store.SetFloat(e.key, v);
                        if constexpr (std::is_same_v<T, std::string>) store.SetString(e.key, v);
                    },
                    e.value);
            }
            // Checked before closing too, so a failure here points at the setters and one after
            // the reopen points at persistence.
            for (const Entry& e : entries) ExpectHolds(store, e);
            if (save) store.Save();
        }
        // Starts after the first store is closed, so the error count below covers the reopen
        // alone.
        LogCapture cap;
        KeyValueStore reopened(m_folder);
        for (const Entry& e : entries) ExpectHolds(reopened, e);
        // A spelling that was not written; a case-insensitive lookup would find one of the three
        // that were.
        EXPECT_FALSE(reopened.HasKey("cOins"));
        EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    }
}

TEST_F(KeyValueStoreTest, WrongTypeAndMissingKeysReadAsCallerDefault) {
    {
        KeyValueStore store(m_folder);
        store.SetInt("i", 42);
        store.SetFloat("f", 2.5f);
        store.SetString("s", "text");
        // Changing a key's type replaces the old value entirely.
        store.SetString("was int", "now text");
        // Both keys change type twice before the store closes: "was int" ends as text and "was
        // string" ends as the int 9, so their names do not tell the final type.
        store.SetInt("was int", 7);
        store.SetString("was int", "now text");
        store.SetFloat("was string", 1.f);
        store.SetString("was string", "x");
        store.SetInt("was string", 9);
    }

    // One row holds what all three getters must return for a key. The values -7, -1.5 and "def"
    // are the fallbacks passed below, so they mark the getters that must miss: "f" reads as 2.5
    // through GetFloat but as -7, not 2, through GetInt.
    struct Case {
        const char* key;
        int expectInt;
        float expectFloat;
        const char* expectString;
    };
    const Case cases[] = {
        {"i", 42, -1.5f, "def"},         {"f", -7, 2.5f, "def"},
        {"s", -7, -1.5f, "text"},        {"was int", -7, -1.5f, "now text"},
        {"was string", 9, -1.5f, "def"}, {"missing", -7, -1.5f, "def"},
    };
    KeyValueStore store(m_folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, -7), c.expectInt);
        EXPECT_EQ(store.GetFloat(c.key, -1.5f), c.expectFloat);
        EXPECT_EQ(store.GetString(c.key, "def"), c.expectString);
    }
    // With no fallback given, a missing key reads as zero or the empty string.
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.f);
    EXPECT_EQ(store.GetString("missing"), "");
}

TEST_F(KeyValueStoreTest, DeletesPersist) {
    {
        KeyValueStore store(m_folder);
        store.SetInt("a", 1);
        store.SetFloat("b", 2.f);
        store.SetString("c", "3");
        store.DeleteKey("b");
        store.DeleteKey("never set");
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetFloat("b", -1.f), -1.f);
        // Deleting and setting again must not resurrect the deleted value on reopen.
        store.DeleteKey("c");
        store.SetString("c", "again");
    }
    {
        KeyValueStore store(m_folder);
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetString("c"), "again");
        // No Save() follows, so the clearing has to reach the disk through the close alone, as the
        // single deletes above did.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("c"));
    }
    {
        KeyValueStore store(m_folder);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("c"));
        // A store reopened after a clear must accept new values and keep them; the last reopen
        // checks that the clear is not applied again over this one.
        store.SetInt("a", 5);
    }
    KeyValueStore store(m_folder);
    EXPECT_EQ(store.GetInt("a"), 5);
}

TEST_F(KeyValueStoreTest, DiskRevisionMovesWithEveryChangeToTheFilesOnly) {
    KeyValueStore store(m_folder);
    // The running reference for both lambdas. Only moved() advances it, so the steps below depend
    // on their order.
    std::uint64_t last = store.DiskRevision();
    EXPECT_GT(last, 0u) << "the open created the file";
    auto moved = [&](const char* what, const std::function<void()>& change) {
        change();
        const bool changed = store.DiskRevision() != last;
        // Updated before the expectation, so one failed step does not make the following ones fail
        // as well.
        last = store.DiskRevision();
        EXPECT_TRUE(changed) << what;
    };
    auto unchanged = [&](const char* what, const std::function<void()>& read) {
        read();
        EXPECT_EQ(store.DiskRevision(), last) << what;
    };
    moved("a new value", [&] { store.SetInt("level", 3); });
    unchanged("the same value again skips the disk", [&] { store.SetInt("level", 3); });
    unchanged("a read", [&] { (void)store.GetInt("level"); });
    moved("a delete", [&] { store.DeleteKey("level"); });
    unchanged("deleting a missing key", [&] { store.DeleteKey("level"); });
    moved("a save (checkpoint and backup)", [&] { store.Save(); });
    // The only key was deleted above, so this expects clearing to move the revision even when the
    // store holds nothing.
    moved("clearing", [&] { store.DeleteAll(); });
}

// One way for the store file to be lost. The damaged backup is paired with saved = true, because
// without a Save() there is no backup to damage.
struct RecoveryCase {
    const char* name;
    bool saved;          // Save() was called, so store.db.bak exists
    bool backupGarbage;  // ...but the backup has been damaged too
};

class KeyValueStoreRecoveryTest : public KeyValueStoreTest,
                                  public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(KeyValueStoreRecoveryTest, DamagedFileIsKeptAsideAndStoreStaysUsable) {
    const RecoveryCase& c = GetParam();
    // Values can come back only from a backup that exists and is readable; in the other two cases
    // the store must start empty.
    const bool expectRestored = c.saved && !c.backupGarbage;
    {
        KeyValueStore store(m_folder);
        store.SetInt("coins", 120);
        store.SetString("toast", "金币不足");
        if (c.saved) {
            store.Save();
            // A second Save() must replace the backup, not keep the first one.
            store.SetInt("coins", 150);
            store.SetFloat("volume", 0.5f);
            store.Save();
        }
        // Written after the last Save(), so these exist only in the file that is about to be
        // overwritten. Recovery therefore yields 150, from the second backup, and neither 120 nor
        // 999, and "late" must be gone.
        store.SetInt("coins", 999);
        store.SetInt("late", 1);
    }
    const std::string garbage = Garbage(8192, 7);
    WriteBytes(StorePath(), garbage);
    // SQLite finds a write-ahead log by the database's name, so this one must move away with the
    // damaged file and not stay beside its replacement.
    WriteBytes(WithSuffix(StorePath(), "-wal"), "stale wal");
    if (c.backupGarbage) WriteBytes(WithSuffix(StorePath(), ".bak"), Garbage(4096, 9));

    LogCapture cap;
    {
        KeyValueStore store(m_folder);
        EXPECT_TRUE(store.IsPersistent());
        // The message must contain the path, so that a log reader can tell which file was damaged.
        EXPECT_TRUE(cap.Contains(LogLevel::Error, StorePath().string()));
        if (expectRestored) {
            EXPECT_EQ(store.GetInt("coins", -1), 150);
            EXPECT_EQ(store.GetFloat("volume"), 0.5f);
            EXPECT_EQ(store.GetString("toast"), "金币不足");
            EXPECT_FALSE(store.HasKey("late"));
        } else {
            EXPECT_FALSE(store.HasKey("coins"));
            EXPECT_FALSE(store.HasKey("toast"));
            EXPECT_FALSE(store.HasKey("late"));
        }

        const std::vector<fs::path> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        // The damaged file is kept byte for byte, so whatever it still holds can be examined
        // later.
        EXPECT_EQ(ReadBytes(aside[0]), garbage);
        EXPECT_EQ(ReadBytes(WithSuffix(aside[0], "-wal")), "stale wal");
        // Shows that the replacement is writable; the reopen below then shows that it persists.
        store.SetInt("after", 5);
    }

    // The recovery has logged its errors by now. The next open must be quiet and must not set a
    // second file aside, which proves that the replacement is a healthy database.
    cap.Clear();
    KeyValueStore reopened(m_folder);
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    EXPECT_EQ(reopened.GetInt("after"), 5);
    EXPECT_EQ(reopened.GetInt("coins", -1), expectRestored ? 150 : -1);
    EXPECT_EQ(AsideFiles().size(), 1u);
}

// The lambda turns the case name into the end of the test name. GoogleTest accepts only letters,
// digits and underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(, KeyValueStoreRecoveryTest,
                         ::testing::Values(RecoveryCase{"NoBackup", false, false},
                                           RecoveryCase{"GoodBackup", true, false},
                                           RecoveryCase{"GarbageBackup", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the backup holds, read without opening it as a store.
std::optional<int> BackupInt(const fs::path& backup, const std::string& key) {
    sqlite3* raw = nullptr;
    // Opened read-only, so looking at the backup cannot create or alter it. An empty result stands
    // alike for a failed open, a failed query and a missing row.
    if (sqlite3_open_v2(backup.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return std::nullopt;
    SqliteDb db(raw);
    sqlite3_stmt* statement = nullptr;
    std::optional<int> value;
    if (sqlite3_prepare_v2(db.get(), "SELECT value FROM kv WHERE key = ?1", -1, &statement, nullptr) ==
        SQLITE_OK) {
        // The length -1 reads up to the first NUL, which suits the plain keys used here.
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
    }
    // Runs before the connection goes out of scope, because a connection with a live statement
    // cannot fully close. A null statement, left by a failed prepare, is allowed here.
    sqlite3_finalize(statement);
    return value;
}

// A key can only leave the backup by being deleted through the store. One that went missing
// otherwise (bytes changed, a row dropped behind the store's back) is taken back from the backup on
// opening, and a backup is never refreshed from a file that lacks it.
TEST_F(KeyValueStoreTest, TheBackupOnlyLosesKeysThatWereDeleted) {
    const fs::path backup = WithSuffix(StorePath(), ".bak");
    // Removes a row through a second connection, so the store gets no DeleteKey call and cannot
    // take the loss for a wanted one. The key is pasted into the SQL, so pass only names without
    // quotes.
    auto dropRow = [&](const char* key) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(StorePath().c_str(), &raw), SQLITE_OK);
        SqliteDb db(raw);
        const std::string sql = std::string("DELETE FROM kv WHERE key = '") + key + "'";
        ASSERT_EQ(sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    };
    {
        KeyValueStore store(m_folder);
        for (const char* key : {"level", "coins", "skin", "sound"}) store.SetInt(key, 7);
        store.SetInt("new", 1);
        store.Save();
    }
    // Dropped while no store is open, so the loss must be noticed by the next open, which restores
    // 7 from the backup and logs a warning with the key's name.
    dropRow("level");
    LogCapture cap;
    {
        KeyValueStore store(m_folder);
        EXPECT_EQ(store.GetInt("level"), 7);
        EXPECT_TRUE(cap.Contains(LogLevel::Warning, "\"level\""));

        cap.Clear();
        // This time the store is open, and the loss has to be noticed by Save(). The change to
        // "sound" shows that the whole refresh is refused: the backup still holds 7 for it, not 8.
        dropRow("coins");
        store.SetInt("sound", 8);
        store.Save();
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "\"coins\""));
        EXPECT_EQ(BackupInt(backup, "coins"), 7);
        EXPECT_EQ(BackupInt(backup, "sound"), 7);

        // Once the key is written again the backup follows.
        cap.Clear();
        // Writing the key puts its row back, so nothing is missing any longer. The backup then
        // takes 9 and also catches up with the 8 it was refused before.
        store.SetInt("coins", 9);
        store.Save();
        EXPECT_EQ(cap.Count(LogLevel::Error), 0);
        EXPECT_EQ(BackupInt(backup, "coins"), 9);
        EXPECT_EQ(BackupInt(backup, "sound"), 8);

        // Deleted on purpose, here or in a run that ended before it could save: the backup follows.
        store.DeleteKey("skin");
    }
    {
        // The last run deleted "skin" and closed without Save(), so the backup still holds it.
        // Unlike the dropped rows, it must not be restored: the store has to know from its own
        // files that the delete was wanted.
        KeyValueStore store(m_folder);
        EXPECT_FALSE(store.HasKey("skin"));
        store.Save();
        EXPECT_EQ(cap.Count(LogLevel::Error), 0);
        EXPECT_FALSE(BackupInt(backup, "skin").has_value());
        EXPECT_EQ(BackupInt(backup, "level"), 7);
        store.DeleteAll();
        // Clearing counts as deleting each key, so here the backup may lose them all without an
        // error.
        store.Save();
        EXPECT_EQ(cap.Count(LogLevel::Error), 0);
        EXPECT_FALSE(BackupInt(backup, "level").has_value());
    }
    KeyValueStore cleared(m_folder);
    EXPECT_FALSE(cleared.HasKey("level"));
}

TEST_F(KeyValueStoreTest, LockedFileIsLeftUntouched) {
    {
        KeyValueStore store(m_folder);
        store.SetInt("coins", 120);
    }
    // Another process (here: connection) holding the file exclusively says nothing about its health.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &raw), SQLITE_OK);
    SqliteDb other(raw);
    // In exclusive locking mode SQLite keeps the lock after the COMMIT, so this empty transaction
    // takes the lock and holds it until the connection closes.
    ASSERT_EQ(sqlite3_exec(other.get(), "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);

    LogCapture cap;
    {
        KeyValueStore store(m_folder);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(cap.Contains(LogLevel::Error, StorePath().string()));
        // The store still works for this session, but from memory: the 5 is readable here and must
        // not turn up in the file later.
        store.SetInt("coins", 5);
        EXPECT_EQ(store.GetInt("coins"), 5);
        store.Save();
    }
    // A locked file must not be handled as a damaged one, so nothing is moved aside, and the
    // Save() above must not have written a backup.
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_FALSE(fs::exists(WithSuffix(StorePath(), ".bak")));

    // Closing the connection releases the lock. The next open then finds the original 120, so the
    // 5 was dropped with the in-memory store.
    other.reset();
    KeyValueStore store(m_folder);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("coins"), 120);
}

TEST_F(KeyValueStoreTest, UnusableFolderFallsBackToMemory) {
    // A regular file where the folder should be.
    fs::create_directories(m_folder.parent_path());
    WriteBytes(m_folder, "not a folder");

    LogCapture cap;
    KeyValueStore store(m_folder);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(cap.Contains(LogLevel::Error, m_folder.string()));
    store.SetInt("coins", 3);
    store.SetString("name", "猫");
    store.DeleteKey("name");
    // Save() has nowhere to write and must still return normally, leaving the values in memory and
    // the blocking file as they are.
    store.Save();
    EXPECT_EQ(store.GetInt("coins"), 3);
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_EQ(ReadBytes(m_folder), "not a folder");
}

TEST_F(KeyValueStoreTest, KilledWriterLosesNoCompletedWrite) {
    constexpr int kReportedBeforeKill = 200;
    // Lets the parent work out what the child wrote from the index alone: for i = 2 both sides
    // arrive at key "k2" and text "17金".
    auto valueOf = [](int i) { return i * 7 + 3; };

    int fds[2];
    // Created before the fork, so that both processes hold its ends.
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child never returns into the test framework: any way out is _exit.
        close(fds[0]);
        try {
            KeyValueStore store(m_folder);
            // The bound is far beyond the point of the kill and only stops a child that nobody
            // kills. The largest value, about 70 million, still fits an int.
            for (int i = 0; i < 10'000'000; ++i) {
                const std::string key = WriterKey(i);
                switch (i % 3) {
                    case 0:
                        store.SetInt(key, valueOf(i));
                        break;
                    case 1:
                        store.SetFloat(key, static_cast<float>(valueOf(i)));
                        break;
                    default:
                        store.SetString(key, std::to_string(valueOf(i)) + "金");
                        break;
                }
                const int completed = i + 1;
                // Sent only after the setter has returned, so each number in the pipe vouches for
                // finished writes. It is a count and not an index: after i = 0 the child reports
                // 1.
                if (write(fds[1], &completed, sizeof completed) != sizeof completed) _exit(3);
            }
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    // The parent must drop its own copy of the write end. Otherwise the read loop would see no end
    // of file after the child's death and would wait forever.
    close(fds[1]);

    // Kill mid-stream, then drain what the child reported before it died: those writes completed too.
    int completed = 0;
    int report = 0;
    bool killed = false;
    while (read(fds[0], &report, sizeof report) == sizeof report) {
        completed = report;
        if (!killed && completed >= kReportedBeforeKill) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Leaving through any of the _exit calls fails here, so the test passes only if the child
    // really was stopped in mid-stream.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child exited early, status " << status;
    ASSERT_GE(completed, kReportedBeforeKill);

    LogCapture cap;
    // Opened after waitpid, when the child and its file locks are gone, so the store meets only
    // what the kill left on disk.
    KeyValueStore store(m_folder);
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    int missing = 0;
    // Checks k0 up to k(completed - 1). The child may have finished one more write without
    // reporting it, and nothing is claimed about that one.
    for (int i = 0; i < completed; ++i) {
        const std::string key = WriterKey(i);
        bool ok = false;
        switch (i % 3) {
            case 0:
                ok = store.GetInt(key, -1) == valueOf(i);
                break;
            case 1:
                // Large ints lose digits as floats, but the child used the same conversion, so
                // exact comparison still holds.
                ok = store.GetFloat(key, -1.f) == static_cast<float>(valueOf(i));
                break;
            default:
                ok = store.GetString(key) == std::to_string(valueOf(i)) + "金";
                break;
        }
        // Counted instead of reported one by one, so a broken store gives one failure with totals,
        // not hundreds.
        if (!ok) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << completed << " completed writes";
}

TEST(KeyValueStoreDefaultFolderTest, HonoursDataDirOverride) {
    const char* previous = std::getenv("POPFOLD_DATA_DIR");
    // Copied at once, because the setenv and unsetenv calls below may invalidate the pointer from
    // getenv.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;

    struct Case {
        const char* name;
        // Keeps "not set" apart from "set to an empty string"; both must lead to the folder from
        // the settings.
        std::optional<std::string> env;
        fs::path expected;
    };
    const fs::path setting = "/settings/popfold";
    const Case cases[] = {
        {"unset", std::nullopt, setting},
        {"empty", "", setting},
        {"set", "/tmp/popfold-data", "/tmp/popfold-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.env) {
            setenv("POPFOLD_DATA_DIR", c.env->c_str(), 1);
        } else {
            unsetenv("POPFOLD_DATA_DIR");
        }
        EXPECT_EQ(KeyValueStore::DefaultFolder(setting), c.expected);
    }

    // The environment belongs to the whole process, so later tests would otherwise see the last
    // case's value. A variable that was not set is removed again, not left empty.
    if (saved) {
        setenv("POPFOLD_DATA_DIR", saved->c_str(), 1);
    } else {
        unsetenv("POPFOLD_DATA_DIR");
    }
}

}  // namespace
}  // namespace Engine
