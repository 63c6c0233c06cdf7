// Values read back from the player's store: the input fills a fresh store, one value a line
//
//     i Player_level 7          an int
//     f GameSetting_Sound 0.5   a float
//     s Skin_open_Forest {"x"}  a string (the rest of the line)
//
// and the game's readers then take them as at start-up and in play: the level and crystal counts,
// the purchase counters and prices, both skin catalogues (owned, selected, on trial), the reward
// track's position, the sound and vibration switches and the first-time flags; then a level won,
// crystals paid and a skin bought on top of them.
#include <charconv>
#include <filesystem>
#include <string>

#include "core/PlayerData.h"
#include "core/SaveService.h"
#include "core/StoredFlags.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "fuzz/FuzzSupport.h"
#include "platform/AudioManager.h"
#include "progression/LevelRewardData.h"
#include "progression/PopItSkinData.h"
#include "progression/TableSkinData.h"

namespace {

void Fill(Engine::Store& store, std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.size() < 3 || line[1] != ' ') continue;
        const char type = line[0];
        line.remove_prefix(2);
        const std::size_t space = line.find(' ');
        const std::string key(line.substr(0, space));
        const std::string value(space == std::string_view::npos ? std::string_view()
                                                                : line.substr(space + 1));
        if (type == 'i') {
            int number = 0;
            std::from_chars(value.data(), value.data() + value.size(), number);
            store.SetInt(key, number);
        } else if (type == 'f') {
            float number = 0;
            std::from_chars(value.data(), value.data() + value.size(), number);
            store.SetFloat(key, number);
        } else if (type == 's') {
            store.SetString(key, value);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = FuzzSupport::Setup();
    for (const char* file : {"store.db", "store.db-wal", "store.db-shm", "store.db.bak"}) {
        std::filesystem::remove(folder / file);
    }

    Engine::Runtime rt;
    Fill(rt.Module<Engine::Store>(), FuzzSupport::Text(data, size));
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
