#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "core/PlayerData.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Store.h"
#include "support/ScopedEnv.h"
#include "support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSavedLevel = 9;    // in the backup
constexpr int kLatestLevel = 12;  // written after the backup, in store.db only
constexpr int kCrystals = 40;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The level a store file holds, read straight from SQLite; -1 when it holds none.
int LevelIn(const fs::path& file) {
    sqlite3* raw = nullptr;
    int level = -1;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(raw, "SELECT value FROM kv WHERE key = 'Player_level'", -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            level = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(raw);
    return level;
}

void SetRaw(const fs::path& file, const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

enum class Outcome {
    Restored,   // the backup's progress, and the store is usable again
    TakenBack,  // the store's progress, with the values it lost taken back from the backup
    Repaired,   // the store's own progress with the bad value mended
    Untouched,  // the store is left as it is; the session plays from memory and saves nothing
};

struct Damage {
    const char* name;
    void (*apply)(const fs::path& folder);
    Outcome outcome;
    int level;  // what the session plays
    int crystals;
    bool unprivileged = false;  // file permissions must apply to the session
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

fs::path Store(const fs::path& folder) {
    return folder / "store.db";
}

const Damage kDamages[] = {
    {"Missing", [](const fs::path& d) { fs::remove(Store(d)); }, Outcome::Restored, kSavedLevel, kCrystals},
    {"Empty", [](const fs::path& d) { WriteBytes(Store(d), ""); }, Outcome::Restored, kSavedLevel, kCrystals},
    {"OneByte", [](const fs::path& d) { WriteBytes(Store(d), "x"); }, Outcome::Restored, kSavedLevel,
     kCrystals},
    {"NoTable",
     [](const fs::path& d) {
         fs::remove(Store(d));
         SetRaw(Store(d), "CREATE TABLE other (a)");
     },
     Outcome::Restored, kSavedLevel, kCrystals},
    {"Truncated",
     [](const fs::path& d) {
         const std::string bytes = ReadBytes(Store(d));
         WriteBytes(Store(d), bytes.substr(0, bytes.size() / 2));
     },
     Outcome::Restored, kSavedLevel, kCrystals},
    // Passes SQLite's quick check; a key renamed past its neighbour breaks the table's order.
    {"RowOutOfKeyOrder",
     [](const fs::path& d) {
         std::string bytes = ReadBytes(Store(d));
         const auto at = bytes.find("Player_crystals");
         ASSERT_NE(at, std::string::npos);
         bytes.replace(at, 15, "Player_zrystals");
         WriteBytes(Store(d), bytes);
     },
     Outcome::Restored, kSavedLevel, kCrystals},
    // Passes every check: the key's own bytes changed, so the store simply lacks it.
    {"KeyBytesChanged",
     [](const fs::path& d) {
         std::string bytes = ReadBytes(Store(d));
         const auto at = bytes.find("Player_level");
         ASSERT_NE(at, std::string::npos);
         bytes.replace(at, 12, "Player_zevel");
         WriteBytes(Store(d), bytes);
     },
     Outcome::TakenBack, kSavedLevel, kCrystals},
    {"LevelOfWrongType",
     [](const fs::path& d) {
         SetRaw(Store(d), "UPDATE kv SET kind = 2, value = 'x' WHERE key = 'Player_level'");
     },
     Outcome::Repaired, 1, kCrystals},
    {"LevelZero",
     [](const fs::path& d) { SetRaw(Store(d), "UPDATE kv SET value = 0 WHERE key = 'Player_level'"); },
     Outcome::Repaired, 1, kCrystals},
    {"LevelPastTheBound",
     [](const fs::path& d) {
         SetRaw(Store(d), "UPDATE kv SET value = 2147483647 WHERE key = 'Player_level'");
     },
     Outcome::Repaired, PlayerData::kMaxLevel, kCrystals},
    {"NegativeCrystals",
     [](const fs::path& d) { SetRaw(Store(d), "UPDATE kv SET value = -5 WHERE key = 'Player_crystals'"); },
     Outcome::Repaired, kLatestLevel, 0},
    // Unreadable: the session can only play what the backup holds.
    {"PermissionDenied", [](const fs::path& d) { fs::permissions(Store(d), fs::perms::none); },
     Outcome::Untouched, kSavedLevel, kCrystals, true},
    {"ReadOnlyFile",
     [](const fs::path& d) {
         fs::permissions(Store(d), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     Outcome::Untouched, kLatestLevel, kCrystals, true},
    {"ReadOnlyFolder",
     [](const fs::path& d) {
         fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
     },
     Outcome::Untouched, kLatestLevel, kCrystals, true},
};

struct Session {
    int level = 0;
    int crystals = 0;
    bool persistent = false;
    int warnings = 0;
};

// One run of the game over the folder: it reads the progress, wins a level and saves.
Session Play(const fs::path& folder) {
    TestSupport::ScopedEnv dataDir("POPFOLD_DATA_DIR", folder.c_str());
    Engine::LogCapture log;
    Session session;
    {
        Engine::Runtime runtime;
        PlayerData player;
        session.level = player.Level();
        session.crystals = player.Crystals();
        session.persistent = Engine::Store::Get().Values().IsPersistent();
        player.NextLevel();
        Engine::Store::Get().Save();
    }
    session.warnings = log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error);
    return session;
}

class PlayerDataStoreDamageTest : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() /
                 ("popfold-damage-" + std::string(GetParam().name) + "-" + std::to_string(getpid()) + "-" +
                  std::to_string(std::random_device{}()));
        m_folder = m_root / "data";
        fs::create_directories(m_folder);
        // The unprivileged session must reach the folder.
        fs::permissions(m_root, fs::perms::all);
        fs::permissions(m_folder, fs::perms::all);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(m_folder, fs::perms::all, ec);
        fs::remove_all(m_root, ec);
    }

    fs::path m_root;
    fs::path m_folder;
};

TEST_P(PlayerDataStoreDamageTest, ProgressComesBackAndTheBackupKeepsIt) {
    const Damage& damage = GetParam();
    {
        Engine::KeyValueStore store(m_folder);
        store.SetInt("Player_level", kSavedLevel);
        store.SetInt("Player_crystals", kCrystals);
        store.Save();
        store.SetInt("Player_level", kLatestLevel);
    }
    const fs::path backup = m_folder / "store.db.bak";
    ASSERT_EQ(LevelIn(backup), kSavedLevel);
    damage.apply(m_folder);
    const std::string storeBefore = ReadBytes(Store(m_folder));
    const std::string backupBefore = ReadBytes(backup);

    std::optional<Session> played;
    if (damage.unprivileged) {
        played = TestSupport::RunUnprivileged([&] { return Play(m_folder); });
    } else {
        played = Play(m_folder);
    }
    ASSERT_TRUE(played.has_value()) << "the session did not finish";
    EXPECT_EQ(played->level, damage.level);
    EXPECT_EQ(played->crystals, damage.crystals);
    // Every damage is reported, and only the repairs say nothing about the file.
    EXPECT_GE(played->warnings, 1);

    fs::permissions(m_folder, fs::perms::all);
    fs::permissions(Store(m_folder), fs::perms::owner_read | fs::perms::owner_write);
    switch (damage.outcome) {
        case Outcome::Restored:
        case Outcome::TakenBack:
        case Outcome::Repaired:
            EXPECT_TRUE(played->persistent);
            // The won level reached the store and, through the save, the backup.
            EXPECT_EQ(LevelIn(Store(m_folder)), std::min(damage.level + 1, PlayerData::kMaxLevel));
            EXPECT_EQ(LevelIn(backup), std::min(damage.level + 1, PlayerData::kMaxLevel));
            break;
        case Outcome::Untouched:
            EXPECT_FALSE(played->persistent);
            EXPECT_EQ(ReadBytes(Store(m_folder)), storeBefore);
            EXPECT_EQ(ReadBytes(backup), backupBefore);
            EXPECT_EQ(LevelIn(backup), kSavedLevel);
            break;
    }
    if (damage.outcome == Outcome::Repaired) {
        EXPECT_EQ(played->warnings, 1);
    }
    // Nothing is ever deleted: a damaged store is kept aside.
    if (damage.outcome == Outcome::Restored && std::string(damage.name) != "Missing") {
        bool kept = false;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            if (entry.path().filename().string().starts_with("store.db.corrupt-")) {
                kept = kept || ReadBytes(entry.path()) == storeBefore;
            }
        }
        EXPECT_TRUE(kept);
    }
}

INSTANTIATE_TEST_SUITE_P(, PlayerDataStoreDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
