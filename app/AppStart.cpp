/*
 * Applies the parsed options to a runtime, from the first scene to the closing report.
 * LoadFirstScene puts settings in place before it requests a scene, and returns false with a
 * message on stderr when an option names something that cannot be found or built. StartAutoPlayer
 * gives null without --autoplay, and FinishAutoPlayer takes that null as a run with nothing to
 * report; otherwise it prints the results and turns them into an exit code.
 */
#include "AppStart.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "DemoEffectsScene.h"
#include "DemoScene.h"
#include "DemoUiScene.h"
#include "boot/BootScenes.h"
#include "boot/InitHelper.h"
#include "core/PlayerData.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/random/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/store/Store.h"
#include "progression/LevelRewardData.h"
#include "progression/PopItSkinData.h"
#include "progression/StartSkins.h"
#include "progression/TableSkinData.h"
#include "sdk/OrvSdk.h"
#include "ui/GameScenes.h"
#include "ui/UiManager.h"

namespace {

// The skins --skin and --table name, checked against the catalogues and handed to the game root
// through the service container; false (with a message naming the flag) for a name no catalogue has.
bool BindStartSkins(Engine::Runtime& runtime, const AppOptions& options) {
    // Without either flag no StartSkins is bound at all, and the catalogues are not loaded for
    // this check.
    if (options.skin.empty() && options.table.empty()) return true;
    const auto* hub = Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath);
    // Generic, so that one body serves both catalogue types. An empty name means the flag was not
    // given and passes. A missing catalogue counts as an unknown name, and the message then leaves
    // out the list.
    auto known = [](const auto* catalogue, const std::string& name, const char* flag) {
        if (name.empty()) return true;
        if (catalogue && catalogue->Find(name)) return true;
        std::string names;
        if (catalogue) {
            names = catalogue->StartItem()->Name();
            for (const auto* item : catalogue->Items()) names += ", " + item->Name();
        }
        std::fprintf(stderr, "popfold: %s: no skin named '%s'%s%s\n", flag, name.c_str(),
                     names.empty() ? "" : "; there are ", names.c_str());
        return false;
    };
    // A null hub still yields a null of the catalogue's pointer type, which known can deduce and
    // refuse. With both names wrong only --skin is reported, as the second call is not made.
    if (!known(hub ? hub->PopItSkinData() : nullptr, options.skin, "--skin") ||
        !known(hub ? hub->TableSkinData() : nullptr, options.table, "--table"))
        return false;
    // One of the two names may be empty here, which stands for a flag that was not given.
    runtime.Module<Engine::ServiceContainer>().BindInstance(
        std::make_shared<StartSkins>(StartSkins{options.skin, options.table}));
    return true;
}

}  // namespace

// True means that a scene load was requested. On false no load was requested, but steps already
// taken, such as a saved level, are not rolled back.
bool AppStart::LoadFirstScene(Engine::Runtime& runtime, const AppOptions& options) {
    // Comes first so that the save for --level below is logged too.
    if (options.logCommits) runtime.Module<Engine::Store>().SetLogCommits(true);
    if (!BindStartSkins(runtime, options)) return false;
    // A monkey run seeds it itself, once for all its sessions.
    if (options.seed && !options.monkey) Engine::Random::InitState(*options.seed);
    if (options.ads) runtime.Module<OrvSdk>().SetOverride(*options.ads);
    // Checked before --level is stored, so a bad path leaves the player's saved level as it was.
    if (!options.demoLevel.empty() && !DemoScene::CanBuildLevel(options.demoLevel)) {
        std::fprintf(stderr, "popfold: --demo-level: no level can be built from '%s' (see the error above)\n",
                     options.demoLevel.c_str());
        return false;
    }
    if (options.level) {
        // Where the player data reads the level counter when the game scene starts.
        runtime.Module<Engine::Store>().SetInt(StoredKeys::kPlayerLevel, *options.level);
        runtime.Module<Engine::Store>().Save();
    }
    Game::BootScenes::Register();
    DemoScene::Register(options.demoLevel, options.demoSolved);
    // The order decides between demos: effects win over UI, and both win over plain --demo. These
    // early returns also skip --panel and InitHelper::Init.
    if (options.demoEffects) {
        DemoEffectsScene::Register();
        runtime.Scenes().LoadSceneAsync(DemoEffectsScene::kName);
        return true;
    }
    if (options.demoUi) {
        DemoUiScene::Register();
        runtime.Scenes().LoadSceneAsync(DemoUiScene::kName);
        return true;
    }
    if (!options.panel.empty()) {
        // Finds only scenes registered by now, so this has to stay below BootScenes::Register.
        if (!Engine::SceneManager::IsRegistered(options.panel)) {
            std::fprintf(stderr, "popfold: --panel: no panel is called '%s'\n", options.panel.c_str());
            return false;
        }
        // Shown over the game as soon as its in-level panel has loaded (which replaces every panel
        // shown before it), or over the game scene in a build without that panel.
        auto& scenes = runtime.Scenes();
        // The listener removes itself by its id, which is known only once AddLoadedListener has
        // returned. Sharing the int lets the assignment below reach the lambda; an int captured by
        // value would stay 0.
        auto id = std::make_shared<int>(0);
        const std::string after = Engine::SceneManager::IsRegistered(Game::GameScenes::GamePanel)
                                      ? Game::GameScenes::GamePanel
                                      : Game::BootScenes::kGame;
        *id = scenes.AddLoadedListener(
            [&runtime, id, after, panel = options.panel](Engine::Scene& scene, Engine::LoadSceneMode) {
                // Loads of other scenes are ignored. The first match removes the listener, as
                // otherwise the panel would come up again on each later load of that scene.
                if (scene.Name() != after) return;
                runtime.Scenes().RemoveLoadedListener(*id);
                auto& services = runtime.Module<Engine::ServiceContainer>();
                // If no UiManager resolves, the panel is dropped without a message.
                if (auto* ui = services.TryResolve<Quillmont::Core::Ui::UiManager>())
                    ui->ShowUiPanel(panel, false);
            });
    }
    if (!options.demo) Quillmont::Core::InitHelper::Init();
    runtime.Scenes().LoadSceneAsync(options.demo ? DemoScene::kName : Game::BootScenes::kLoading);
    return true;
}

// The caller's playerOptions keep what its frame loop needs, as the browser's touch outlet. settle
// and answer are overwritten only for the choice that is not the default.
std::unique_ptr<AutoPlayer> AppStart::StartAutoPlayer(Engine::Runtime& runtime, const AppOptions& options,
                                                      AutoPlayer::Options playerOptions) {
    if (!options.autoplay) return nullptr;
    // 0 stands for no target; it cannot come from the user, since Parse demands at least 1.
    playerOptions.levels = options.levels.value_or(0);
    if (options.settleAdvert) playerOptions.settle = AutoPlayer::SettleChoice::Advert;
    // Seconds become frames at 60 per second, rounded to the nearest: 0.25 gives 15, 0.01 gives
    // 0.6 and so 1, and 0.008 gives 0.48 and so no pause.
    playerOptions.pauseFrames = std::lround(options.pace * 60.0f);
    if (options.answerAccept) playerOptions.answer = AutoPlayer::Answer::Accept;
    playerOptions.allRoutes = options.allRoutes;
    playerOptions.stopAt = options.stopAt;
    return std::make_unique<AutoPlayer>(runtime, std::move(playerOptions));
}

int AppStart::FinishAutoPlayer(const std::unique_ptr<AutoPlayer>& player, const AppOptions& options) {
    if (!player) return 0;
    for (const AutoPlayer::LevelResult& r : player->Results()) {
        std::printf("autoplay: level %d won in %ld frames (%d pieces, %d bubbles)\n", r.level, r.frames,
                    r.pieces, r.bubbles);
    }
    std::printf("autoplay: routes taken: %s\n", player->Routes().TakenSummary().c_str());
    if (options.allRoutes) {
        const std::string missed = player->Routes().NotTakenSummary();
        if (!missed.empty()) std::printf("autoplay: routes not taken: %s\n", missed.c_str());
    }
    // Left out when there is no hub or no player data; a missing reward track prints as position
    // 0.
    if (const Game::DataManager* hub = Game::DataManager::Instance(); hub && hub->PlayerData()) {
        const LevelRewardData* track = hub->LevelRewardData();
        std::printf("autoplay: level counter %d, crystals %d, reward track position %d\n",
                    hub->PlayerData()->Level(), hub->PlayerData()->Crystals(),
                    track ? track->IndexLevelReward() : 0);
    }
    // The results are already printed, so a failed run shows them too. The player's own failure is
    // tested first because its text says more than the two general messages below.
    if (player->Failed()) {
        std::fprintf(stderr, "popfold: autoplay: %s\n", player->Failure().c_str());
        return 1;
    }
    if (options.stopAt != AutoPlayer::Moment::None && !player->Stopped()) {
        std::fprintf(stderr, "popfold: autoplay: the run stopped before the moment --stop-at asked for\n");
        return 1;
    }
    // Without --levels the number of wins does not affect the exit code, even if it is 0.
    if (options.levels && !player->Finished()) {
        std::fprintf(stderr, "popfold: autoplay: won %d of %d levels before the run stopped\n",
                     player->WonLevels(), *options.levels);
        return 1;
    }
    return 0;
}

// Draws and triangles come from the last stats, not from a sum over the run, while frames is the
// caller's own count.
void AppStart::PrintSummary(Engine::Runtime& runtime, long frames) {
    const auto& stats = runtime.Module<Engine::RenderSystem>().LastStats();
    std::printf("frames=%ld time=%.2fs objects=%zu scene=%s draws=%d triangles=%d\n", frames,
                runtime.GetTime().time, runtime.ObjectCount(), runtime.Scenes().ActiveScene().Name().c_str(),
                stats.drawCalls, stats.triangles);
}
