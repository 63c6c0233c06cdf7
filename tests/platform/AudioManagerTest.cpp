/*
 * Plays sounds through an AudioManager and reads back what reached the headless audio backend and
 * the recording vibrator bridge. The fixture writes sound sets and clips to a test content folder;
 * LoadHub() makes one of them the default set, and MakeManager() builds the manager with a music
 * source beside it. A play then shows up as a backend record with its clip, volume, pitch and mute
 * state. Settings travel through the shared store, so tests can change them there or through the
 * manager. Because the random generator is seeded and shared too, the number of draws before a
 * play can decide which clip it picks.
 */
#include "platform/AudioManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "SoundContentFolder.h"
#include "core/ScopedStoreKeys.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/store/Store.h"
#include "platform/RecordingVibratorBridge.h"
#include "platform/SoundData.h"
#include "platform/VibroManager.h"

namespace {

using Names = std::set<std::string>;

// The default set and two level sets, each clip named after its role, so a recorded play shows
// which list it came from.
class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() {
        m_content.AddClips({"pop_a",       "pop_b",     "pop_c",     "merge_a",   "merge_b",
                            "crystal_a",   "crystal_b", "final_a",   "final_b",   "win_a",
                            "win_b",       "click",     "reward",    "shop",      "bonus",
                            "buy",         "error",     "lvl_pop_a", "lvl_pop_b", "lvl_merge_a",
                            "lvl_merge_b", "lvl_final", "lvl_win",   "lift",      "boop"});
        m_content.Write("Sound Data.json", R"({
  "type": "SoundData",
  "m_popItSounds": ["sounds/pop_a.wav", "sounds/pop_b.wav", "sounds/pop_c.wav"],
  "m_popItMergeSounds": ["sounds/merge_a.wav", "sounds/merge_b.wav"],
  "m_popItCrystalSounds": ["sounds/crystal_a.wav", "sounds/crystal_b.wav"],
  "m_popItMergeFinalSounds": ["sounds/final_a.wav", "sounds/final_b.wav"],
  "m_popItWinSounds": ["sounds/win_a.wav", "sounds/win_b.wav"],
  "m_clickedButtonSound": "sounds/click.wav",
  "m_showSingleRewardSound": "sounds/reward.wav",
  "m_showMiniShopSound": "sounds/shop.wav",
  "m_showSimpleDimpleLevelSound": "sounds/bonus.wav",
  "m_buySkinSound": "sounds/buy.wav",
  "m_errorBuySkinSound": "sounds/error.wav",
  "m_liftSound": "sounds/lift.wav",
  "m_wrongDropSound": "sounds/boop.wav"
})");
        // The two level sets split the kinds between them: this one has pops and merges, the next
        // has final merges and wins. Each therefore leaves kinds for which the default set must
        // step in.
        m_content.Write("Levels/Merge Only.json", R"({
  "type": "SoundData",
  "m_popItSounds": ["sounds/lvl_pop_a.wav", "sounds/lvl_pop_b.wav"],
  "m_popItMergeSounds": ["sounds/lvl_merge_a.wav", "sounds/lvl_merge_b.wav"]
})");
        m_content.Write("Levels/Final And Win.json", R"({
  "type": "SoundData",
  "m_popItMergeFinalSounds": ["sounds/lvl_final.wav"],
  "m_popItWinSounds": ["sounds/lvl_win.wav"]
})");
        m_content.WriteHub("Data Manager", "Sound Data");
        // Here the pop list is present but empty and the other kinds are absent, so both ways of
        // having no clips can be tested.
        m_content.Write("Sound Data Sparse.json", R"({"type": "SoundData", "m_popItSounds": []})");
        m_content.WriteHub("Data Manager Sparse", "Sound Data Sparse");
        // This set names a clip that was not added above, as a bare string where the other sets
        // give a list, so it cannot load.
        m_content.Write("Sound Data Broken.json",
                        R"({"type": "SoundData", "m_popItSounds": "sounds/gone.wav"})");
        m_content.WriteHub("Data Manager Broken", "Sound Data Broken");
        Engine::Assets::SetContentRoot(m_content.Root());
        // The bridge is handed over to the installer; the raw pointer only watches it and must not
        // be used after the destructor's Reset().
        m_bridge = &VibratorBridge::Install(std::make_unique<RecordingVibratorBridge>(26));
        // A fixed seed makes the clip draws repeatable from run to run.
        Engine::Random::InitState(7);
    }
    ~AudioManagerTest() override { VibratorBridge::Reset(); }

    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // without a default set.
    void LoadHub(const char* path = "Data Manager") {
        ASSERT_NE(Engine::Assets::Load<Game::DataManager>(path), nullptr);
    }

    // The layout: the manager with its effects source and a playing music source beside it.
    AudioManager& MakeManager() {
        // The effects source is added before the manager so that the manager can find it when it
        // is created. The music is already playing when it is handed over, which lets the tests
        // check that a setting also reaches a running voice.
        Engine::GameObject& object = m_runtime.CreateGameObject("AudioManager");
        object.AddComponent<Engine::AudioSource>();
        Engine::GameObject& music = m_runtime.CreateGameObject("BGM");
        m_bgm = &music.AddComponent<Engine::AudioSource>();
        // 800 samples at 8000 Hz last a tenth of a second, so the music needs the loop to keep
        // sounding through tests that step many frames.
        m_bgm->SetClip(Engine::AudioClip::FromSamples(std::vector<std::int16_t>(800), 8000, "music"));
        m_bgm->SetLoop(true);
        m_bgm->Play();
        auto& manager = object.AddComponent<AudioManager>();
        manager.SetBgm(m_bgm);
        return manager;
    }

    Engine::HeadlessAudioBackend& Backend() { return *Engine::AudioSystem::Get().Headless(); }
    // Finds the music among the active voices by its clip name; null means that it is no longer
    // playing.
    const Engine::HeadlessAudioBackend::Voice* MusicVoice() {
        for (const auto& voice : Backend().Voices()) {
            if (voice.request.clip == "music") return &voice;
        }
        return nullptr;
    }
    // Runs one play, in a frame of its own, and answers the clip it started on the effects source,
    // or "" when none.
    std::string PlayedBy(const std::function<void()>& play) {
        // The step comes first, so the play does not share a frame with an earlier one, and
        // clearing the records afterwards leaves only what this play starts.
        m_runtime.Step(1 / 60.f);
        Backend().ClearPlayed();
        play();
        // "<several>" is no clip's name, so an event that starts two clips fails whichever clip
        // the test expected.
        if (Backend().Played().size() != 1) return Backend().Played().empty() ? "" : "<several>";
        const auto& record = Backend().Played().front();
        // Effects must go out as one-shots from the manager's own object; a clip started on the
        // music source would be reported here.
        EXPECT_TRUE(record.oneShot) << record.clip;
        EXPECT_EQ(record.source, "AudioManager") << record.clip;
        return record.clip;
    }
    // Every clip many plays reach: a draw that skips an element (or the last one) shows here.
    Names ReachedBy(const std::function<void()>& play) {
        Names reached;
        // With three equally likely clips, the chance that 60 draws miss a given one is (2/3)^60,
        // about 3 in 100 billion.
        for (int i = 0; i < 60; ++i) {
            reached.insert(PlayedBy(play));
            Backend().StopAll();  // keeps the backend's voice list short
        }
        return reached;
    }
    const SoundData* LevelSet(const char* path) { return Engine::Assets::Load<SoundData>(path); }
    // A clip of the test content, by name.
    Engine::AudioClipPtr Clip(const std::string& name) {
        return Engine::AudioClip::Load(m_content.Root() / "sounds" / (name + ".wav"));
    }

    // Members are destroyed in reverse order: the store keys go first, then the runtime with its
    // objects, and the content folder last.
    PlatformTesting::SoundContentFolder m_content;
    Engine::Runtime m_runtime;
    CoreTesting::ScopedStoreKeys m_keys{StoredKeys::kGameSettingSound, StoredKeys::kGameSettingVibro};
    RecordingVibratorBridge* m_bridge = nullptr;
    Engine::AudioSource* m_bgm = nullptr;
};

TEST_F(AudioManagerTest, AFreshInstallHasSoundAndVibrationOnAndNothingMuted) {
    AudioManager& manager = MakeManager();

    EXPECT_TRUE(manager.IsSound());
    EXPECT_TRUE(manager.IsVibro());
    EXPECT_FALSE(manager.EffectsSource()->Mute());
    EXPECT_FALSE(m_bgm->Mute());
    EXPECT_TRUE(VibroManager::IsActive());
    // Reading the defaults writes nothing.
    EXPECT_FALSE(Engine::Store::Get().HasKey(StoredKeys::kGameSettingSound));
    EXPECT_FALSE(Engine::Store::Get().HasKey(StoredKeys::kGameSettingVibro));
}

TEST_F(AudioManagerTest, SoundOffMutesEffectsAndMusicAtOnceAndIsStored) {
    LoadHub();
    AudioManager& manager = MakeManager();
    ASSERT_NE(MusicVoice(), nullptr);

    manager.SetIsSound(false);
    EXPECT_TRUE(manager.EffectsSource()->Mute());
    EXPECT_TRUE(m_bgm->Mute());
    EXPECT_TRUE(MusicVoice()->request.muted);  // the music already playing falls silent too
    // The key is spelled out instead of taken from StoredKeys, so changing the constant's text,
    // which would orphan settings already saved, fails here. The default of -1 tells a missing key
    // from a stored 0.
    EXPECT_EQ(Engine::Store::Get().GetInt("GameSetting_Sound", -1), 0);
    // Muting does not drop plays: the pop still reaches the backend, but its record is marked as
    // muted.
    manager.PlaySoundPopIt();
    ASSERT_FALSE(Backend().Played().empty());
    EXPECT_TRUE(Backend().Played().back().muted);
    EXPECT_FALSE(manager.IsSound());

    manager.SetIsSound(true);
    EXPECT_FALSE(manager.EffectsSource()->Mute());
    EXPECT_FALSE(m_bgm->Mute());
    EXPECT_FALSE(MusicVoice()->request.muted);
    EXPECT_EQ(Engine::Store::Get().GetInt("GameSetting_Sound", -1), 1);
}

TEST_F(AudioManagerTest, StoredSettingsApplyWhenTheManagerIsCreated) {
    struct Case {
        int sound, vibro;
        bool muted, hapticsOn;
    };
    // Each pass adds another manager to the same runtime, and m_bgm then points to the newest
    // music source. Both settings on is left out because the fresh install test covers that state
    // through the defaults.
    for (const Case c : {Case{0, 1, true, true}, Case{1, 0, false, false}, Case{0, 0, true, false}}) {
        SCOPED_TRACE("sound " + std::to_string(c.sound) + ", vibro " + std::to_string(c.vibro));
        Engine::Store::Get().SetInt(StoredKeys::kGameSettingSound, c.sound);
        Engine::Store::Get().SetInt(StoredKeys::kGameSettingVibro, c.vibro);
        AudioManager& manager = MakeManager();
        EXPECT_EQ(manager.EffectsSource()->Mute(), c.muted);
        EXPECT_EQ(m_bgm->Mute(), c.muted);  // given after creation, it still takes the setting
        EXPECT_EQ(VibroManager::IsActive(), c.hapticsOn);
    }
}

TEST_F(AudioManagerTest, VibrationOffClosesTheHapticsGateAndLeavesTheSoundAlone) {
    AudioManager& manager = MakeManager();

    manager.SetIsVibro(false);
    EXPECT_EQ(Engine::Store::Get().GetInt("GameSetting_Vibro", -1), 0);
    EXPECT_FALSE(VibroManager::IsActive());
    EXPECT_FALSE(manager.EffectsSource()->Mute());
    EXPECT_FALSE(m_bgm->Mute());
    // With the gate closed the impact must stop before the bridge. That is why the same call after
    // switching back on brings the total to exactly 1, not 2.
    VibroManager::Impact(ImpactFeedback::Medium);
    EXPECT_TRUE(m_bridge->Calls().empty());

    manager.SetIsVibro(true);
    EXPECT_EQ(Engine::Store::Get().GetInt("GameSetting_Vibro", -1), 1);
    VibroManager::Impact(ImpactFeedback::Medium);
    EXPECT_EQ(m_bridge->Calls().size(), 1u);
}

TEST_F(AudioManagerTest, EveryReadGoesToTheStore) {
    AudioManager& manager = MakeManager();
    // The store is changed behind the manager's back, so a value cached when it was created would
    // still read as on.
    Engine::Store::Get().SetInt(StoredKeys::kGameSettingSound, 0);
    Engine::Store::Get().SetInt(StoredKeys::kGameSettingVibro, 0);
    EXPECT_FALSE(manager.IsSound());
    EXPECT_FALSE(manager.IsVibro());
    Engine::Store::Get().SetInt(StoredKeys::kGameSettingSound, 3);  // any non-zero is on
    EXPECT_TRUE(manager.IsSound());
}

TEST_F(AudioManagerTest, EachEventPlaysItsClipOfTheDefaultSet) {
    LoadHub();
    AudioManager& m = MakeManager();
    struct Case {
        const char* event;
        std::function<void()> play;
        Names clips;
    };
    // The comparison is between whole sets, so a clip from the wrong list fails a case just as a
    // clip that never comes up does. An event with a single clip must give that clip on all 60
    // plays.
    const std::vector<Case> cases = {
        {"click", [&] { m.PlaySoundClickedButton(); }, {"click"}},
        {"single reward", [&] { m.PlaySoundShowSingleReward(); }, {"reward"}},
        {"mini shop", [&] { m.PlaySoundMiniShop(); }, {"shop"}},
        {"buy skin", [&] { m.PlaySoundBuySkin(); }, {"buy"}},
        {"error buy skin", [&] { m.PlaySoundErrorBuySkin(); }, {"error"}},
        {"bonus offer", [&] { m.PlaySoundShowSimpleDimple(); }, {"bonus"}},
        {"lift", [&] { m.PlaySoundLift(); }, {"lift"}},
        {"wrong drop", [&] { m.PlaySoundWrongDrop(); }, {"boop"}},
        {"pop", [&] { m.PlaySoundPopIt(); }, {"pop_a", "pop_b", "pop_c"}},
        {"merge", [&] { m.PlaySoundPopItMerge(); }, {"merge_a", "merge_b"}},
        {"final merge", [&] { m.PlaySoundPopItMergeFinal(); }, {"final_a", "final_b"}},
        {"win", [&] { m.PlaySoundPopItWin(); }, {"win_a", "win_b"}},
        {"crystal", [&] { m.PlaySoundPopItCrystal(); }, {"crystal_a", "crystal_b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(ReachedBy(c.play), c.clips);
    }
}

TEST_F(AudioManagerTest, OneShotsOverlapOnTheEffectsSource) {
    LoadHub();
    AudioManager& manager = MakeManager();
    // No frame is stepped between the four plays, so none has time to finish. The music does not
    // add to the count because it runs on a source of its own.
    manager.PlaySoundPopItMerge();
    manager.PlaySoundPopItWin();
    manager.PlaySoundClickedButton();
    manager.PlaySoundPopIt();
    EXPECT_EQ(manager.EffectsSource()->PlayingOneShotCount(), 4);
    EXPECT_NE(MusicVoice(), nullptr);  // nothing the effects do stops the music
}

TEST_F(AudioManagerTest, EveryPopStartsInItsFrameAndABurstSharesTheHeadroom) {
    LoadHub();
    AudioManager& manager = MakeManager();
    // Passing a clip keeps these pops from drawing on the shared random generator. The merge check
    // further down relies on that: "merge_a" is the first draw after the fixture's seed, and an
    // extra draw before it could change the answer.
    const Engine::AudioClipPtr clip = Clip("buy");
    // Plays `perFrame` pops in each of `frames` frames; answers each frame's pop volumes, after
    // checking that every pop started in the frame it was made.
    auto swipe = [&](int frames, int perFrame) {
        std::vector<std::vector<float>> volumes;
        for (int f = 0; f < frames; ++f) {
            Backend().ClearPlayed();
            for (int i = 0; i < perFrame; ++i) manager.PlaySoundPopIt(clip);
            EXPECT_EQ(Backend().Played().size(), static_cast<std::size_t>(perFrame)) << "frame " << f;
            volumes.emplace_back();
            for (const auto& record : Backend().Played()) volumes.back().push_back(record.volume);
            // Stepping after the volumes are read moves time on, so the manager sees the next pops
            // as a new frame.
            m_runtime.Step(1 / 60.f);
        }
        return volumes;
    };
    // Thirty frames are half a second, enough for earlier pops to stop counting against the
    // headroom. Each section starts this way, so it does not inherit the ringing of the one
    // before.
    auto quiet = [&] {
        for (int i = 0; i < 30; ++i) m_runtime.Step(1 / 60.f);
        Backend().StopAll();
    };

    // A finger's pace, a bubble a frame, plays every pop at full volume.
    quiet();
    for (const auto& frame : swipe(40, 1)) EXPECT_FLOAT_EQ(frame[0], 1.0f);

    // Three a frame: the first of the burst is whole, the rest share what the ringing leaves,
    // quieter but never below the floor and never past the headroom by more than the floors.
    quiet();
    const auto burst = swipe(20, 3);
    EXPECT_FLOAT_EQ(burst[0][0], 1.0f);
    float least = 1.0f;
    for (const auto& frame : burst) {
        float sum = 0.0f;
        for (float v : frame) {
            EXPECT_GE(v, AudioManager::kPopMinVolume);
            least = std::min(least, v);
            sum += v;
        }
        // Of three pops in a frame, one can take all the headroom that is left while the other two
        // are still raised to the minimum volume, which gives the two floors on top.
        EXPECT_LE(sum, AudioManager::kPopHeadroom + 2 * AudioManager::kPopMinVolume);
    }
    EXPECT_LT(least, 0.5f) << "a burst does not play every pop at full volume";

    // A hundred in one frame all start, and once they have rung out a pop is whole again; other
    // sounds never share the pops' headroom.
    quiet();
    // A spent headroom lowers the volume but refuses no pop, so all hundred must be recorded.
    EXPECT_EQ(swipe(1, 100)[0].size(), 100u);
    EXPECT_EQ(PlayedBy([&] { manager.PlaySoundPopItMerge(); }), "merge_a");
    // PlayedBy() clears the records before its play and not after, so the merge can still be
    // inspected here.
    EXPECT_FLOAT_EQ(Backend().Played().front().volume, 1.0f);
    quiet();
    EXPECT_FLOAT_EQ(swipe(1, 1)[0][0], 1.0f);
}

TEST_F(AudioManagerTest, PlaySoundAndPlayRandomSoundTakeTheGivenClips) {
    LoadHub();
    AudioManager& manager = MakeManager();
    const SoundData* level = LevelSet("Levels/Merge Only");
    ASSERT_NE(level, nullptr);
    // The level set picks one of its two pops at random, so the expected name is taken from the
    // clip itself.
    const Engine::AudioClipPtr own = level->GetRandomAudioClipPopIt();
    EXPECT_EQ(PlayedBy([&] { manager.PlaySound(own); }), own->Name());

    const std::vector<Engine::AudioClipPtr> clips = {Clip("buy"), Clip("shop"), Clip("bonus")};
    EXPECT_EQ(ReachedBy([&] { manager.PlayRandomSound(clips); }), (Names{"buy", "shop", "bonus"}));

    Engine::LogCapture log;
    // An empty list has nothing to draw from, so the manager must log an error and start no clip.
    EXPECT_EQ(PlayedBy([&] { manager.PlayRandomSound({}); }), "");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "PlayRandomSound without clips"));
}

TEST_F(AudioManagerTest, ALevelSetTakesPrecedenceOnlyForTheKindsItHas) {
    LoadHub();
    AudioManager& m = MakeManager();
    const SoundData* mergeOnly = LevelSet("Levels/Merge Only");
    const SoundData* finalAndWin = LevelSet("Levels/Final And Win");
    ASSERT_NE(mergeOnly, nullptr);
    ASSERT_NE(finalAndWin, nullptr);
    struct Case {
        const char* level;
        const SoundData* set;
        Names merge, finalMerge, win;
    };
    const Names defaultMerge{"merge_a", "merge_b"}, defaultFinal{"final_a", "final_b"},
        defaultWin{"win_a", "win_b"};
    // A null set means that the level has no sounds of its own. For "Merge Only" the merge comes
    // from the level, while final merge and win, which it lacks, fall back to the default set.
    const std::vector<Case> cases = {
        {"no level set", nullptr, defaultMerge, defaultFinal, defaultWin},
        {"merge sounds only", mergeOnly, {"lvl_merge_a", "lvl_merge_b"}, defaultFinal, defaultWin},
        {"final merge and win only", finalAndWin, defaultMerge, {"lvl_final"}, {"lvl_win"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(ReachedBy([&] { m.PlaySoundPopItMerge(c.set); }), c.merge);
        EXPECT_EQ(ReachedBy([&] { m.PlaySoundPopItMergeFinal(c.set); }), c.finalMerge);
        EXPECT_EQ(ReachedBy([&] { m.PlaySoundPopItWin(c.set); }), c.win);
    }
}

TEST_F(AudioManagerTest, APieceKeepsItsLevelPopAndWithoutOneEachPopDrawsAFreshDefault) {
    LoadHub();
    AudioManager& m = MakeManager();
    const SoundData* mergeOnly = LevelSet("Levels/Merge Only");
    ASSERT_NE(mergeOnly, nullptr);

    Names pieceSounds;
    for (int i = 0; i < 100; ++i) pieceSounds.insert(SoundData::PickPieceSound(mergeOnly)->Name());
    EXPECT_EQ(pieceSounds, (Names{"lvl_pop_a", "lvl_pop_b"}));
    // A set without pops answers null and does not borrow a default clip. PlaySoundPopIt() takes
    // that null as the sign to draw a default pop itself, each time it is called.
    EXPECT_EQ(SoundData::PickPieceSound(LevelSet("Levels/Final And Win")), nullptr);
    EXPECT_EQ(SoundData::PickPieceSound(nullptr), nullptr);

    // The piece draws its sound once and keeps it: 60 plays give one name, although the level set
    // holds two pops.
    const Engine::AudioClipPtr pieceSound = SoundData::PickPieceSound(mergeOnly);
    EXPECT_EQ(ReachedBy([&] { m.PlaySoundPopIt(pieceSound); }), (Names{pieceSound->Name()}));
    EXPECT_EQ(ReachedBy([&] { m.PlaySoundPopIt(Engine::AudioClipPtr{}); }),
              (Names{"pop_a", "pop_b", "pop_c"}));
}

TEST_F(AudioManagerTest, AnEmptyDefaultListIsReportedAndPlaysNothing) {
    LoadHub("Data Manager Sparse");
    AudioManager& manager = MakeManager();
    Engine::LogCapture log;

    EXPECT_EQ(PlayedBy([&] { manager.PlaySoundPopIt(); }), "");
    // This set's file has no win list at all, and the manager reports that in the same way as the
    // empty pop list.
    EXPECT_EQ(PlayedBy([&] { manager.PlaySoundPopItWin(nullptr); }), "");
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "SoundData \"Sound Data Sparse\": no clips in m_popItSounds"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no clips in m_popItWinSounds"));
}

TEST_F(AudioManagerTest, WithoutTheDataHubNothingPlaysAndTheFaultIsReportedOnce) {
    AudioManager& manager = MakeManager();
    Engine::LogCapture log;
    // LoadHub() has not been called, so there is no default set. Two plays in a row must leave one
    // error, not one for each play.
    EXPECT_EQ(PlayedBy([&] { manager.PlaySoundClickedButton(); }), "");
    EXPECT_EQ(PlayedBy([&] { manager.PlaySoundPopIt(); }), "");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "AudioManager: no default sound set"));

    LoadHub();  // the hub arriving later is picked up
    EXPECT_EQ(PlayedBy([&] { manager.PlaySoundClickedButton(); }), "click");
}

TEST_F(AudioManagerTest, ADefaultSetThatFailsToLoadIsTriedOnceNotOnEveryPop) {
    LoadHub("Data Manager Broken");
    AudioManager& manager = MakeManager();
    Engine::LogCapture log;
    manager.PlaySoundPopIt();
    // The count after the first pop is kept as a baseline because loading may log more than one
    // error. Ten more pops must leave it unchanged, which shows that the load is not tried again.
    const int errorsAfterFirst = log.Count(Engine::LogLevel::Error);
    EXPECT_GE(errorsAfterFirst, 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(PlayedBy([&] { manager.PlaySoundPopIt(); }), "");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), errorsAfterFirst);
}

TEST_F(AudioManagerTest, PopsVaryTheirPitchALittleWithoutTouchingTheSharedRandomSequence) {
    LoadHub();
    AudioManager& manager = MakeManager();
    const Engine::AudioClipPtr pieceSound = SoundData::PickPieceSound(LevelSet("Levels/Merge Only"));
    // Notes the first value that seed 7 gives and then seeds again. If the 40 piece pops at the
    // end of the test consumed even one draw, the value read after them would come from later in
    // the sequence.
    Engine::Random::InitState(7);
    const int expectedDraw = Engine::Random::Range(0, 1000000);
    Engine::Random::InitState(7);

    const struct {
        const char* name;
        std::function<void()> play;
        bool varies;
    } cases[] = {
        {"default pop", [&] { manager.PlaySoundPopIt(); }, true},
        {"piece pop", [&] { manager.PlaySoundPopIt(pieceSound); }, true},
        {"merge", [&] { manager.PlaySoundPopItMerge(); }, false},
        {"click", [&] { manager.PlaySoundClickedButton(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<float> pitches;
        Backend().ClearPlayed();
        for (int i = 0; i < 40; ++i) {
            c.play();
            // One play in each frame keeps all cases at the same pace, and the 40 records checked
            // below are one for each play.
            m_runtime.Step(1 / 60.f);
        }
        ASSERT_EQ(Backend().Played().size(), 40u);
        for (const auto& record : Backend().Played()) {
            EXPECT_GE(record.pitch, 1.0f - AudioManager::kPopPitchJitter);
            EXPECT_LE(record.pitch, 1.0f + AudioManager::kPopPitchJitter);
            pitches.insert(record.pitch);
        }
        // More than 10 different pitches among 40 plays counts as varied. A sound that is played
        // at one fixed pitch leaves a single value in the set.
        EXPECT_EQ(pitches.size() > 10, c.varies);
        // The variation belongs to each play. If it were left on the source, the merge and click
        // sounds that share the source would take it over.
        EXPECT_EQ(manager.EffectsSource()->Pitch(), 1.0f);
        Backend().StopAll();
    }
    // A piece's own pop draws nothing from the shared generator; only a default pop picks a clip there.
    Engine::Random::InitState(7);
    for (int i = 0; i < 40; ++i) manager.PlaySoundPopIt(pieceSound);
    EXPECT_EQ(Engine::Random::Range(0, 1000000), expectedDraw);
}

TEST_F(AudioManagerTest, InstanceIsTheManagerCreatedLast) {
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    AudioManager& first = MakeManager();
    EXPECT_EQ(AudioManager::Instance(), &first);
    AudioManager& second = MakeManager();
    EXPECT_EQ(AudioManager::Instance(), &second);

    // The destroyed object is gone once the frame has been stepped. Instance() then becomes null
    // and does not go back to the first manager, which still exists.
    m_runtime.Destroy(second.GetGameObject());
    m_runtime.Step(1 / 60.f);
    EXPECT_EQ(AudioManager::Instance(), nullptr);
}

TEST_F(AudioManagerTest, AManagerWithoutAnEffectsSourceGetsOne) {
    LoadHub();
    // No AudioSource is added here, so the manager has to create its own. The object keeps the
    // name "AudioManager" because PlayedBy() checks the source by that name.
    auto& manager = m_runtime.CreateGameObject("AudioManager").AddComponent<AudioManager>();
    ASSERT_NE(manager.EffectsSource(), nullptr);
    EXPECT_EQ(PlayedBy([&] { manager.PlaySoundBuySkin(); }), "buy");
}

}  // namespace
