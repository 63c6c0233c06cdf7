// Values read back from the player's store: the input is the store file's rows, one a line,
//
//     i Player_level 7           an int (any 64-bit number: the file may hold one out of range)
//     f GameSetting_Sound 0.5    a float (any double)
//     s Skin_open_Forest {"x"}   a string (the rest of the line)
//     k 7 Player_level seven     a row of another kind (7) holding the text
//     n 1 Player_crystals        a row of the kind (1) holding NULL
//
// written with SQLite into a fresh store file; the game then opens it and its readers take the
// values as at start-up and in play: the level and crystal counts, the purchase counters and
// prices, both skin catalogues (owned, selected, on trial), the reward track's position, the sound
// and vibration switches and the first-time flags; then a level won, crystals paid and skins bought
// on top of them.
#include <sqlite3.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/PlayerData.h"
#include "core/SaveService.h"
#include "core/StoredFlags.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Runtime.h"
#include "fuzz/FuzzSupport.h"
#include "platform/AudioManager.h"
#include "progression/LevelRewardData.h"
#include "progression/PopItSkinData.h"
#include "progression/TableSkinData.h"

namespace {

// The rows go in as the store's own table holds them (kind 0 int, 1 float, 2 string).
void WriteRows(const std::filesystem::path& file, std::string_view text) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) __builtin_trap();
    sqlite3_exec(
        db, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)", -1, &insert,
                       nullptr);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.size() < 3 || line[1] != ' ') continue;
        const char type = line[0];
        line.remove_prefix(2);
        auto word = [&line] {
            const std::size_t space = line.find(' ');
            const std::string_view w = line.substr(0, space);
            line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
            return std::string(w);
        };
        int kind = type == 'i' ? 0 : type == 'f' ? 1 : 2;
        if (type == 'k' || type == 'n') kind = std::atoi(word().c_str());
        const std::string key = word();
        const std::string value(line);
        sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, kind);
        if (type == 'i') {
            long long number = 0;
            std::from_chars(value.data(), value.data() + value.size(), number);
            sqlite3_bind_int64(insert, 3, number);
        } else if (type == 'f') {
            sqlite3_bind_double(insert, 3, std::strtod(value.c_str(), nullptr));
        } else if (type == 'n') {
            sqlite3_bind_null(insert, 3);
        } else if (type == 's' || type == 'k') {
            sqlite3_bind_text(insert, 3, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_reset(insert);
            continue;
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = FuzzSupport::Setup();
    for (const char* file : {"store.db", "store.db-wal", "store.db-shm", "store.db.bak"}) {
        std::filesystem::remove(folder / file);
    }

    WriteRows(folder / "store.db", FuzzSupport::Text(data, size));
    Engine::Runtime rt;
    Game::DataManager* hub = Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath);
    if (!hub || !hub->PlayerData()) __builtin_trap();

    PlayerData& player = *hub->PlayerData();
    const int level = player.Level();
    const int crystals = player.Crystals();
    if (level < 1 || level > PlayerData::kMaxLevel || crystals < 0 || crystals > PlayerData::kMaxCrystals)
        __builtin_trap();
    for (auto* catalogue :
         {static_cast<void*>(hub->PopItSkinData()), static_cast<void*>(hub->TableSkinData())})
        if (!catalogue) __builtin_trap();
    hub->PopItSkinData()->Init();
    hub->TableSkinData()->Init();
    if (!hub->PopItSkinData()->SelectedItem() || !hub->TableSkinData()->SelectedItem()) __builtin_trap();
    if (LevelRewardData* track = hub->LevelRewardData()) {
        (void)track->IndexLevelReward();
        (void)track->IsCheckLevelReward();
        (void)track->AutoLevelRewardItem(level);
        track->AddIndexLevelReward();
    }
    AudioManager& audio = rt.CreateGameObject("AudioManager").AddComponent<AudioManager>();
    (void)audio.IsSound();
    (void)audio.IsVibro();
    (void)StoredFlags::ReadInverted(StoredKeys::kFirstBonus);
    (void)StoredFlags::ReadInverted(StoredKeys::kFirstSettle);

    // Play on from there: a level won and paid, a random skin bought when affordable.
    player.NextLevel();
    player.AddCrystals(crystals);
    (void)hub->GetCurSkinCost();
    hub->BuySkinConsumeCrystal({}, {});
    hub->BuyBackConsumeCrystal({}, {});
    (void)hub->GetRandomItems();
    return 0;
}
