/*
 * Checks volume fades and stopping for an audio player that shares an object with its source. The
 * fixture starts playback and steps one frame, so each test begins with a sounding source at
 * volume 0.8. Fades then advance only as frames are stepped, on game time or on unscaled time, and
 * the tests read the volume back from the source rather than from the player.
 */
#include "effects/framework/AudioPlayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

namespace {

using Quillmont::Core::Effects::AudioPlayer;

// A long looping sound under an audio player, stepped in frames of 0.1 s.
struct AudioPlayerTest : ::testing::Test {
    Engine::Runtime rt;
    AudioPlayer* player = nullptr;
    Engine::AudioSource* source = nullptr;

    void SetUp() override {
        Engine::GameObject& object = rt.CreateGameObject("Hum");
        source = &object.AddComponent<Engine::AudioSource>();
        // 8000 samples at 8000 Hz last one second. The tests step for longer than that, so the
        // source has to loop or it could end before the fade does.
        source->SetClip(Engine::AudioClip::FromSamples(std::vector<std::int16_t>(8000), 8000, "hum"));
        source->SetLoop(true);
        player = &object.AddComponent<AudioPlayer>();
        player->SetFadeTime(1.0f);
        player->SetStartVolume(0.8f);
        player->Play(nullptr, glm::vec3(0.0f), glm::quat(0, 0, 0, 0));
        rt.Step(0.1f);
    }
    // The time scale is static and outlives the runtime, so it is restored here even when a test
    // fails halfway.
    void TearDown() override { Engine::Time::SetTimeScale(1.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(0.1f);
    }
};

TEST_F(AudioPlayerTest, PlayingStartsAtTheStartVolume) {
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(player->IsLooping());
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
}

TEST_F(AudioPlayerTest, AFadeOnGameTimeHoldsWhileTheGameIsPausedAndOnUnscaledTimeGoesOn) {
    struct Case {
        bool realTime;
        float volumeAfterHalf;  // after 0.5 s of frames at time scale 0
    };
    for (const Case c : {Case{false, 0.8f}, Case{true, 0.5f}}) {
        SCOPED_TRACE(c.realTime ? "unscaled" : "scaled");
        // The previous case left the volume at 0.2, so both fades have to be put back to the same
        // start.
        source->SetVolume(0.8f);
        player->SetFadeRealTime(c.realTime);
        Engine::Time::SetTimeScale(0.0f);
        player->Fade(0.2f, false);
        Frames(5);
        // On unscaled time half of the one-second fade has passed: 0.8 - 0.5 * (0.8 - 0.2) = 0.5.
        EXPECT_NEAR(source->Volume(), c.volumeAfterHalf, 1e-4f);
        Engine::Time::SetTimeScale(1.0f);
        // The game-time fade still has its whole second to run, and 12 frames give it 1.2 s.
        Frames(12);
        EXPECT_FLOAT_EQ(source->Volume(), 0.2f);  // exactly the end volume
        EXPECT_TRUE(player->IsPlaying());         // no stop asked for
    }
}

TEST_F(AudioPlayerTest, TheFadeOutEndsInSilenceAndStops) {
    int ends = 0;
    auto counting = player->EndEffect.Subscribe([&](auto&) { ++ends; });
    player->Fade();
    // 0.9 s and then 1.1 s fall on either side of the one-second fade, so the test does not depend
    // on the exact frame that ends it.
    Frames(9);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_GT(source->Volume(), 0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(ends, 1);
}

}  // namespace
