// The shipped effects and collectibles: every listed effect loads and plays, every bonus offer
// names effects that exist, and the collect template serves a gem for each kind of flight.
#include <gtest/gtest.h>

#include <string>

#include "effects/CrystalGem.h"
#include "effects/framework/EffectInstaller.h"
#include "effects/framework/EffectManager.h"
#include "effects/framework/EffectPlayer.h"
#include "effects/framework/Effects.h"
#include "effects/framework/collect/CollectController.h"
#include "effects/framework/collect/CollectInstaller.h"
#include "effects/framework/collect/CollectItem.h"
#include "effects/framework/collect/PoolCollectElements.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/ServiceContainer.h"
#include "engine/ui/Canvas.h"
#include "progression/LevelBonusItemInfo.h"

namespace {

using namespace Quillmont::Core::Effects;

// Plays the whole shipped list through a container built from the default bindings, then lets ten
// seconds pass to see which instances return to their pools.
TEST(EffectContentTest, EveryShippedEffectPlaysAndEveryBonusOfferNamesListedEffects) {
    Engine::Runtime rt;
    // Opened before the bindings are installed, so problems logged while loading, playing or
    // finishing all reach the counts at the end.
    Engine::LogCapture log;
    auto& container = rt.Module<Engine::ServiceContainer>();
    EffectInstaller::InstallBindings(container);
    container.Build();
    EffectManager* manager = container.Resolve<EffectManager>();
    ASSERT_NE(manager, nullptr);
    Effects* effects = manager->GetEffects();
    ASSERT_NE(effects, nullptr);
    for (const EffectProperty& property : effects->EffectsProperties()) {
        // Playing is what fills a pool, so the name checks below rely on this loop having run
        // first.
        EffectPlayer* player = manager->PlayEffect(property.EffectName());
        ASSERT_NE(player, nullptr) << property.EffectName();
        EXPECT_TRUE(player->IsPlaying()) << property.EffectName();
    }
    // These names are spelled out here because the loop above would pass just as well if one of
    // them were dropped from the list.
    for (const char* name : {"Confetti", "Pulse", "BonusLevelWinEffect", "PopSparkle"}) {
        EXPECT_FALSE(effects->Pool(name).empty()) << name;
    }
    for (int i = 1; i <= 5; ++i) {
        const auto* offer = Engine::Assets::Load<LevelBonusItemInfo>("bonus/BonusLevel" + std::to_string(i));
        ASSERT_NE(offer, nullptr);
        // A bonus offer refers to its effects by plain strings. A misspelt name would give an
        // empty pool here.
        for (const std::string& name : {offer->EffectPop(), offer->EffectWin(), offer->EffectBackground()}) {
            EXPECT_FALSE(effects->Pool(name).empty()) << "bonus/BonusLevel" << i << ": " << name;
        }
    }
    // 200 frames of 0.05 s make 10 s, the time a one-shot effect has to finish and be deactivated.
    for (int i = 0; i < 200; ++i) rt.Step(0.05f);
    // Only the looping ones (the pulse, the bonus backgrounds) are still out; the rest came home.
    for (const EffectProperty& property : effects->EffectsProperties()) {
        for (EffectPlayer* player : effects->Pool(property.EffectName())) {
            // Checks both directions: a one-shot still active fails, and so does a looping effect
            // that ended by itself.
            EXPECT_EQ(player->GetGameObject().ActiveSelf(), player->IsLooping()) << property.EffectName();
        }
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

// Builds the shipped collect template, inspects its idle gems of both kinds, then launches one
// real flight with the gem's own settings, as no config is passed.
TEST(EffectContentTest, TheCollectTemplateServesGemsForTheTableAndThePanels) {
    // Registered before the container is built, so that the type is known by the time the template
    // is instantiated.
    CrystalGem::RegisterTemplateType();
    Engine::Runtime rt;
    Engine::LogCapture log;
    // A flight from the world to the UI is worked out through the main camera, so one has to exist
    // before the launch.
    rt.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
    auto& container = rt.Module<Engine::ServiceContainer>();
    CollectEffect::CollectInstaller::InstallBindings(container);
    container.Build();
    auto* pool = container.Resolve<CollectEffect::PoolCollectElements>();
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(container.Resolve<CollectEffect::CollectController>(), nullptr);
    for (auto type : {CollectEffect::CollectTypeItem::World, CollectEffect::CollectTypeItem::Ui}) {
        auto& info = pool->ProtoInfo(type);
        // No flight has been launched yet, so these items can only be the ones made at start-up.
        // The front() calls below depend on there being at least one.
        ASSERT_FALSE(info.PoolObj.empty());
        EXPECT_NE(info.m_parent.Get(), &pool->GetTransform());  // its own idle parent
        EXPECT_EQ(info.PoolObj.front()->TypeItem(), type);
        EXPECT_NE(info.PoolObj.front()->DefaultConfig(), nullptr);
    }
    // UI gems wait, and fly, on a canvas of their own over the panels.
    auto* uiGem = pool->ProtoInfo(CollectEffect::CollectTypeItem::Ui).PoolObj.front().Get();
    // The gem is idle at this point, so the search is told to include inactive objects.
    EXPECT_NE(uiGem->GetComponentInParent<Engine::Canvas>(true), nullptr);
    // A gem flying off the table is drawn over the HUD it lands in.
    Engine::GameObject& from = rt.CreateGameObject("Bubble");
    Engine::GameObject& to = rt.CreateGameObject("Counter");
    to.GetTransform().SetPosition({2, 6, 0});
    container.Resolve<CollectEffect::CollectController>()->ResourceFlight(
        CollectEffect::CollectTypeFly::WorldToUi, from.GetTransform(), to.GetTransform(), 1);
    // 0.2 s is short enough to catch the gem in the air. Once it lands it leaves OutPool, and
    // front() on an empty list would be undefined.
    for (int i = 0; i < 4; ++i) rt.Step(0.05f);
    auto* item = pool->ProtoInfo(CollectEffect::CollectTypeItem::World).OutPool.front().Get();
    // The renderer may sit on a child of the item, hence the search downwards from it.
    auto* gem = item->GetComponentInChildren<Engine::MeshRenderer>(true);
    ASSERT_NE(gem, nullptr);
    EXPECT_TRUE(gem->DrawnAboveUi());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

}  // namespace
