/*
 * Pops bubbles by hand or by a screen sweep, steps the runtime in frames of 1/60 second and checks
 * the results: the dome's scale, the events raised, sound, vibration, crystals and the end of the
 * level. The first fixture places one piece of four bubbles directly and records what the static
 * events of PopItItem deliver. The second writes a small catalogue as JSON, loads it through the
 * data hub and has LevelManager build the level, so that a pop's effect on the whole level can be
 * seen. A pop event, its sound and its vibration are checked straight after Pop(), while scale,
 * crystals and the level's end need frames to pass.
 */
#include "gameplay/PopItItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "PopItTestLevel.h"
#include "core/PlayerData.h"
#include "core/ScopedStoreKeys.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/store/Store.h"
#include "gameplay/LevelBonusController.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/LevelTemplates.h"
#include "gameplay/PopItSweep.h"
#include "platform/AudioManager.h"
#include "platform/RecordingVibratorBridge.h"
#include "platform/VibroManager.h"

namespace {

using GameplayTesting::PopItTestLevel;

// One solved piece of four bubbles in the pop phase, with the sound player and a recording
// vibrator, and every pop, crystal and sound of the test recorded.
class PopItItemTest : public ::testing::Test {
protected:
    // Runs after all members are initialised, so the piece and its bubbles already exist here.
    // Install takes ownership of the bridge and m_bridge only borrows it, so it must not be used
    // once the destructor has called Reset. Clearing the played sounds last makes the tests count
    // from zero.
    PopItItemTest() {
        m_bridge = &VibratorBridge::Install(std::make_unique<RecordingVibratorBridge>(26));
        Engine::GameObject& audio = level.rt.CreateGameObject("AudioManager");
        audio.AddComponent<Engine::AudioSource>();
        audio.AddComponent<AudioManager>();
        p.piece->SetFinishPosition();
        p.piece->InitSound(m_clip);
        level.rt.Step(1 / 60.0f);  // the bubbles subscribe before their first frame
        Backend().ClearPlayed();
    }
    ~PopItItemTest() override { VibratorBridge::Reset(); }

    Engine::HeadlessAudioBackend& Backend() { return *Engine::AudioSystem::Get().Headless(); }
    void Run(float seconds) {
        // Rounds to whole frames, as truncation would lose one whenever the product fell just
        // under an integer. Run(0.15f) is 9 frames and Run(0.05f) is 3.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) level.rt.Step(1 / 60.0f);
    }
    float ScaleZ(const PopItItem& bubble) const { return bubble.GetTransform().LocalScale().z; }
    // Whatever a pop leaves behind that can be observed from outside.
    struct Trace {
        int events = 0, sounds = 0, haptics = 0;
        bool operator==(const Trace&) const = default;
    };
    Trace Observed() const {
        return {static_cast<int>(m_popped.size()),
                static_cast<int>(Engine::AudioSystem::Get().Headless()->Played().size()),
                static_cast<int>(m_bridge->Calls().size())};
    }

    PopItTestLevel level;
    CoreTesting::ScopedStoreKeys m_keys{StoredKeys::kGameSettingSound, StoredKeys::kGameSettingVibro};
    // Declaration order matters: p is built from level, and bubble, the second of the four, is
    // taken from p.
    PopItTestLevel::Piece& p = level.AddPiece({0.0f, 2.0f}, {0.0f, -3.0f}, 4);
    PopItItem& bubble = *p.bubbles[1];
    Engine::AudioClipPtr m_clip =
        Engine::AudioClip::FromSamples(std::vector<std::int16_t>(10, 0), 8000, "candy");
    RecordingVibratorBridge* m_bridge = nullptr;
    std::vector<Engine::Transform*> m_popped;
    std::vector<Engine::GameObject*> m_crystals;
    // Declared after the vectors the callbacks fill, so both subscriptions are destroyed before
    // them. The events are static, so pops of any bubble land in m_popped, not just those of
    // `bubble`.
    Engine::Subscription m_popSubscription =
        PopItItem::OnPopItem.Subscribe([this](Engine::Transform& t) { m_popped.push_back(&t); });
    Engine::Subscription m_crystalSubscription =
        PopItItem::OnSpawnCrystal.Subscribe([this](Engine::GameObject& o) { m_crystals.push_back(&o); });
};

TEST_F(PopItItemTest, PopTurnsTheDomeInsideOutWithAnOvershootThenSettles) {
    struct Case {
        float startZ, overshootZ, endZ;
    };
    // The dome turns from either side: the overshoot is -1.25 times the start and the rest
    // position is its exact opposite, so 1 goes by -1.25 to -1.
    for (const Case c : {Case{1.0f, -1.25f, -1.0f}, Case{-1.0f, 1.25f, 1.0f}}) {
        SCOPED_TRACE(c.startZ);
        bubble.UpdatePopIt();
        // Set after UpdatePopIt, so the round starts from startZ whatever the earlier round or
        // that call left in the scale.
        bubble.GetTransform().SetLocalScale({1.0f, 1.0f, c.startZ});
        m_popped.clear();
        Backend().ClearPlayed();
        m_bridge->ClearCalls();

        bubble.Pop();
        // No frame has been stepped yet, so the event must be raised inside Pop() itself, once,
        // and carry this bubble's own transform.
        ASSERT_EQ(m_popped, std::vector<Engine::Transform*>{&bubble.GetTransform()});
        EXPECT_TRUE(bubble.IsUse());
        EXPECT_FALSE(bubble.BoxCollider()->Enabled());
        ASSERT_EQ(Backend().Played().size(), 1u);
        EXPECT_EQ(Backend().Played()[0].clip, "candy");
        EXPECT_EQ(m_bridge->Calls(),
                  (std::vector<VibratorCall>{{VibratorCall::Kind::OneShot, {50}, {45}, -1}}));

        // The farthest the dome gets is the overshoot, reached as the first tween ends.
        float farthest = c.startZ;
        for (int frame = 0; frame < 30; ++frame) {
            level.rt.Step(1 / 60.0f);
            // Measures distance from the start, not from zero: starting at 1, the overshoot at
            // -1.25 is 2.25 away and the rest at -1 only 2, so the later settling cannot replace
            // the recorded peak.
            if (std::abs(ScaleZ(bubble) - c.startZ) > std::abs(farthest - c.startZ))
                farthest = ScaleZ(bubble);
        }
        EXPECT_NEAR(farthest, c.overshootZ, 1e-4f);
        // An exact comparison: the last tween has to land on the end value itself, and x and y
        // must still be exactly 1.
        EXPECT_EQ(bubble.GetTransform().LocalScale(), glm::vec3(1.0f, 1.0f, c.endZ));
        EXPECT_FALSE(bubble.Tween().IsActive());
        // Only the one pop: settling raises nothing more.
        EXPECT_EQ(m_popped.size(), 1u);
    }
}

TEST_F(PopItItemTest, ThePlayersSettingsSilenceOrStillThePopButNeverStopIt) {
    struct Case {
        bool sound, vibro;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string("sound ") + (c.sound ? "on" : "off") + ", vibration " +
                     (c.vibro ? "on" : "off"));
        AudioManager& audio = *AudioManager::Instance();
        audio.SetIsSound(c.sound);
        audio.SetIsVibro(c.vibro);
        bubble.UpdatePopIt();
        m_popped.clear();
        Backend().ClearPlayed();
        m_bridge->ClearCalls();

        bubble.Pop();
        EXPECT_EQ(m_popped.size(), 1u);
        // The two settings act differently: with sound off the clip is still played, only flagged
        // as muted, whereas with vibration off the bridge gets no call at all.
        ASSERT_EQ(Backend().Played().size(), 1u);
        EXPECT_EQ(Backend().Played()[0].muted, !c.sound);
        EXPECT_EQ(m_bridge->Calls().empty(), !c.vibro);
        // Thirty frames let this pop run out, so none of its tweens reach into the next round.
        Run(0.5f);
    }
}

TEST_F(PopItItemTest, APoppedBubbleIsNotPoppedAgainByAFingerResting) {
    const glm::vec2 at = level.ScreenPoint(bubble.GetTransform().Position());
    for (int frame = 0; frame < 40; ++frame) {
        // Equal start and end make a sweep of no length, a finger held still. One of the 40 sweeps
        // pops the bubble and the rest must find nothing; a second pop would also turn the dome
        // back towards 1.
        PopItSweep::PopAlong(level.Camera(), at, at);
        level.rt.Step(1 / 60.0f);
    }
    EXPECT_EQ(m_popped.size(), 1u);
    EXPECT_NEAR(ScaleZ(bubble), -1.0f, 1e-5f);

    // A bonus turn makes it poppable again, where it stands.
    LevelBonusController::OnUpdatePopIt.Invoke();
    EXPECT_FALSE(bubble.IsUse());
    EXPECT_TRUE(bubble.BoxCollider()->Enabled());
    EXPECT_NEAR(ScaleZ(bubble), -1.0f, 1e-5f);
    EXPECT_EQ(PopItSweep::PopAlong(level.Camera(), at, at), 1);
    EXPECT_EQ(m_popped.size(), 2u);
}

TEST_F(PopItItemTest, AfterTheLevelEndsAPopChangesNothing) {
    // The settle stage of the end notification leaves the bubbles alone...
    LevelController::OnEndLevel.Invoke(EndLevelEvent::Stage::Settle);
    EXPECT_FALSE(bubble.IsEndLevel());
    // ...the end stage ends them.
    LevelController::OnEndLevel.Invoke(EndLevelEvent::Stage::End);
    ASSERT_TRUE(bubble.IsEndLevel());
    // With a crystal in place, a pop that got through would show in m_crystals; without one, the
    // check that it stays empty would prove nothing.
    bubble.InitCrystal();

    // Taken after the end events and InitCrystal, so the comparison covers only what the pop and
    // the following half second add.
    const Trace before = Observed();
    bubble.Pop();
    Run(0.5f);
    EXPECT_EQ(Observed(), before);
    EXPECT_FALSE(bubble.IsUse());
    EXPECT_TRUE(bubble.BoxCollider()->Enabled());
    EXPECT_EQ(bubble.GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(m_crystals.empty());
    // A slide finds nothing to pop either.
    const glm::vec2 left = level.ScreenPoint(p.bubbles.front()->GetTransform().Position());
    const glm::vec2 right = level.ScreenPoint(p.bubbles.back()->GetTransform().Position());
    EXPECT_EQ(PopItSweep::PopAlong(level.Camera(), left, right), 0);
}

TEST_F(PopItItemTest, ACrystalBubbleReleasesItsCrystalWhenTheOvershootEndsOnEveryTurn) {
    bubble.InitCrystal();
    bubble.Pop();
    // Six frames in, the overshoot is still running. The next nine bring it to 15, so the release
    // must fall between 0.1 and 0.25 seconds after the pop.
    Run(0.1f);
    EXPECT_TRUE(m_crystals.empty());
    Run(0.15f);
    EXPECT_EQ(m_crystals, std::vector<Engine::GameObject*>{&bubble.GetGameObject()});

    Run(0.3f);
    LevelBonusController::OnUpdatePopIt.Invoke();
    bubble.Pop();
    Run(0.5f);
    EXPECT_EQ(m_crystals.size(), 2u);
    // Releasing does not use the crystal up: the bubble still has it after two turns, which is why
    // each turn releases one.
    EXPECT_TRUE(bubble.IsHaveCrystal());
    // Bubbles without a crystal release none.
    p.bubbles[0]->Pop();
    Run(0.5f);
    EXPECT_EQ(m_crystals.size(), 2u);
}

TEST_F(PopItItemTest, ADestroyedBubbleHearsNoMoreLevelEvents) {
    // Destroys the whole object, so `bubble` must not be touched from here on. A subscription left
    // behind would have the two events below call into a destroyed bubble.
    level.rt.Destroy(bubble.GetGameObject());
    level.rt.Step(1 / 60.0f);
    LevelBonusController::OnUpdatePopIt.Invoke();
    LevelController::OnEndLevel.Invoke(EndLevelEvent::Stage::End);
    // The rest still hear them.
    EXPECT_TRUE(p.bubbles[0]->IsEndLevel());
}

// The overshoot's end settles the bubble; a bubble taken off its object mid-pop (popped once or
// again mid-pop) must not be settled afterwards, nor its object's scale touched by its tweens.
TEST_F(PopItItemTest, ABubbleDestroyedMidPopIsNeverSettled) {
    for (const int pops : {1, 2}) {
        SCOPED_TRACE(pops);
        // The number of pops also picks the bubble, so the second round gets one that the first
        // has not destroyed.
        PopItItem& item = *p.bubbles[pops];
        item.InitCrystal();
        for (int i = 0; i < pops; ++i) {
            item.Pop();
            Run(0.05f);
        }
        Engine::Transform& transform = item.GetTransform();
        // Removes only the component, unlike the test above, so the object and its transform live
        // on and the scale can still be read. At 3 frames a pop, this comes before any overshoot
        // has ended.
        level.rt.Destroy(item);
        level.rt.Step(1 / 60.0f);
        // Read after the removal has had its frame; the 60 frames that follow would outlast a
        // whole pop, so a surviving tween would show as a change.
        const glm::vec3 scale = transform.LocalScale();
        Run(1.0f);
        EXPECT_TRUE(m_crystals.empty());
        EXPECT_EQ(transform.LocalScale(), scale);
    }
}

// A one-level catalogue behind a data hub, built on the table by the level manager.
class PopOnTheTableTest : public ::testing::Test {
protected:
    // The files and the stored player level must be in place before the hub is loaded, and the hub
    // before the manager generates a level. The paths form a chain: hub, level data, variant
    // group, square. Checks here are EXPECT because ASSERT cannot be used in a constructor.
    PopOnTheTableTest() {
        Engine::Assets::SetContentRoot(m_content.Root());
        // The letter map splits the square into three pieces: A and B share the first three rows,
        // 9 letters each, and C takes the other three rows with 18.
        m_content.Write("tests/pop/square.json", R"({
            "type": "LevelDescription", "name": "Pop Square",
            "outline": {"shape": "square", "size": [3.2, 3.2]},
            "bubbles": {"layout": "grid", "pitch": 0.64, "radius": 0.2},
            "pieces": ["AAABBB", "AAABBB", "AAABBB", "CCCCCC", "CCCCCC", "CCCCCC"],
            "crystals": 1, "seed": 3})");
        EXPECT_TRUE(LevelTemplates::Register("tests/pop/square"));
        m_content.Write("tests/pop/group.json",
                        R"({"type": "LevelVariantsData", "m_levels": ["tests/pop/square"]})");
        m_content.Write("tests/pop/Level Data.json", R"({"type": "LevelData",
            "m_levels": [{"m_levelVariant": "tests/pop/group", "m_selectLevel": "tests/pop/square"}],
            "m_levelVariants": ["tests/pop/group"]})");
        m_content.Write("Player Data.json", R"({"type": "PlayerData"})");
        m_content.Write("Ui Data Config.json", R"({"type": "UiDataConfig"})");
        std::string hub = R"({"type": "Game.DataManager", "editorCheck": "WithBonus", "stressType": "Base",
            "IsEnablePuzzleLevel": true, "IsEnablePuzzleBonus": false, "IsFreeBonusLevel": false,
            "m_levelData": "tests/pop/Level Data", "m_playerData": "Player Data",
            "m_uiDataConfig": "Ui Data Config")";
        // The hub's text is still without its closing brace, so each field can be appended with a
        // leading comma; the brace is added when the file is written.
        for (const char* field :
             {"m_popItSkinData", "m_tableSkinData", "m_SoundData", "m_levelRewardDataBase",
              "m_levelRewardDataWithBonus", "m_levelRewardDataWithoutCurrency"}) {
            hub += std::string(", \"") + field + "\": \"Somewhere\"";
        }
        m_content.Write("Data Manager.json", hub + "}");
        Engine::Store::Get().SetInt(PlayerData::CONST_PLAYER_LEVEL, 1);
        EXPECT_NE(Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath), nullptr);

        manager = &rt.CreateGameObject("LevelManager").AddComponent<LevelManager>();
        rt.Step(1 / 60.0f);
        manager->GenerateLevel();
        Run(1.0f);  // the pieces have grown in
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) rt.Step(1 / 60.0f);
    }
    static bool Level(const Engine::Transform& t) {
        // A quaternion and its negative are the same rotation, hence the inner abs. The dot
        // product with identity is the cosine of half the angle, so the tolerance admits a tilt of
        // roughly 0.16 degrees.
        return std::abs(std::abs(glm::dot(t.LocalRotation(), glm::quat(1, 0, 0, 0))) - 1.0f) < 1e-6f;
    }

    Engine::Runtime rt;
    Engine::Testing::ContentFolder m_content;
    CoreTesting::ScopedStoreKeys m_keys{PlayerData::CONST_PLAYER_LEVEL};
    LevelManager* manager = nullptr;
};

TEST_F(PopOnTheTableTest, EveryPopTiltsTheLevelAndTheLastEndsItOnceItsOvershootIsOver) {
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    LevelController& level = *manager->CurrentLevel();
    Engine::Transform& root = *manager->TransformCurrentLevel();
    std::vector<PopItItem*> bubbles;
    for (const auto& piece : level.ContainerPopIts()) {
        piece->SetFinishPosition();
        for (PopItItem* bubble : piece->GetPopItItems()) bubbles.push_back(bubble);
    }
    ASSERT_GE(bubbles.size(), 2u);
    PopItItem& last = *bubbles.back();
    // Holding one bubble back keeps the level open while all the others pop, and the second of
    // waiting lets their tilts die away, so what follows is due to the last pop alone.
    bubbles.pop_back();
    for (PopItItem* bubble : bubbles) bubble->Pop();
    Run(1.0f);
    ASSERT_FALSE(level.IsEndLevel());
    ASSERT_TRUE(Level(root));

    last.Pop();
    rt.Step(1 / 60.0f);
    EXPECT_FALSE(Level(root));
    // Ten frames after the last pop the level is still open and six later it has ended, so the end
    // waits for the overshoot instead of coming with the pop.
    Run(0.15f);
    EXPECT_FALSE(level.IsEndLevel());
    Run(0.1f);
    EXPECT_TRUE(level.IsEndLevel());
    Run(0.5f);
    EXPECT_TRUE(Level(root));
}

}  // namespace
