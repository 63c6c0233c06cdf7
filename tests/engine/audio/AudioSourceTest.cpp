/*
 * Drives an audio source through a runtime and reads the outcome from a headless backend, which
 * needs no sound device. Calls on the source become requests to that backend: Voices() holds what
 * is sounding now and Played() the record of what was started, and the tests compare the two.
 * Sounds move on when the runtime steps, so a test has to step it before a clip can run out. The
 * last two tests use the backend and the audio system without a source.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace {

using Engine::AudioClip;
using Engine::HeadlessAudioBackend;

// Member order matters: the source and the backend reference are both taken from rt, which must be
// constructed before them.
struct AudioFixture : ::testing::Test {
    Engine::Runtime rt;
    Engine::AudioSource& source = rt.CreateGameObject("speaker").AddComponent<Engine::AudioSource>();
    HeadlessAudioBackend& headless = *rt.Module<Engine::AudioSystem>().Headless();
    // 0.1 s at 8 kHz.
    std::shared_ptr<AudioClip> pop = AudioClip::FromSamples(std::vector<std::int16_t>(800), 8000, "pop");
    std::shared_ptr<AudioClip> music = AudioClip::FromSamples(std::vector<std::int16_t>(800), 8000, "music");

    const HeadlessAudioBackend::Voice& OnlyVoice() {
        // A wrong count is recorded but does not stop the test, so callers need at least one voice
        // for front() to be valid.
        EXPECT_EQ(headless.Voices().size(), 1u);
        return headless.Voices().front();
    }
};

TEST_F(AudioFixture, OneShotsOverlapAndCarryTheirVolume) {
    source.SetVolume(0.5f);
    source.PlayOneShot(pop);
    source.PlayOneShot(pop, 0.5f);
    // 0.5 * 4 = 2 is cut to 1, the third expected volume below.
    source.PlayOneShot(pop, 4.0f);  // the result never exceeds full volume
    ASSERT_EQ(headless.Played().size(), 3u);
    const float expected[] = {0.5f, 0.25f, 1.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& r = headless.Played()[i];
        EXPECT_EQ(r.clip, "pop");
        EXPECT_TRUE(r.oneShot);
        EXPECT_FLOAT_EQ(r.volume, expected[i]);
        EXPECT_EQ(r.source, "speaker");
    }
    EXPECT_EQ(source.PlayingOneShotCount(), 3);
    EXPECT_FALSE(source.IsPlaying());  // one-shots are not the main clip

    // A later volume change reaches every sound in flight, keeping each one's scale.
    source.SetVolume(0.2f);
    // Volumes are worked out again from the scale of each one-shot: 0.2 * 1 = 0.2 and 0.2 * 0.5 =
    // 0.1.
    EXPECT_FLOAT_EQ(headless.Voices()[0].request.volume, 0.2f);
    EXPECT_FLOAT_EQ(headless.Voices()[1].request.volume, 0.1f);
}

TEST_F(AudioFixture, MuteSilencesWhatPlaysAndWhatStartsLater) {
    source.SetClip(music);
    source.SetLoop(true);
    source.Play();
    source.SetMute(true);
    EXPECT_TRUE(OnlyVoice().request.muted);
    EXPECT_FLOAT_EQ(OnlyVoice().request.volume, 1.0f);  // muting keeps the volume for later
    EXPECT_TRUE(source.IsPlaying());                    // a muted source still plays

    source.PlayOneShot(pop);
    // The one-shot starts while the source is muted and must take the flag over; the unmute below
    // then reaches both voices.
    EXPECT_TRUE(headless.Played().back().muted);
    source.SetMute(false);
    for (const auto& v : headless.Voices()) EXPECT_FALSE(v.request.muted);
}

TEST_F(AudioFixture, SoundsEndAfterTheirLengthInUnscaledTime) {
    struct Case {
        const char* name;
        float pitch;
        bool loop;
        // The 0.1 s clip takes 0.1 / 0.025 = 4 frames, and at double pitch 0.05 / 0.025 = 2. A
        // looping clip does not end, so its count is the loop's cap of 1000.
        int framesPlaying;  // of 25 ms each
    };
    const Case cases[] = {
        {"normal pitch", 1.0f, false, 4},
        {"double pitch", 2.0f, false, 2},
        {"looping", 1.0f, true, 1000},
    };
    // With game time at a standstill, the clips can end on schedule only if audio runs on the
    // unscaled step.
    Engine::Time::SetTimeScale(0);  // sounds are not game time
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source.SetClip(pop);
        source.SetPitch(c.pitch);
        source.SetLoop(c.loop);
        source.Play();
        int frames = 0;
        while (source.IsPlaying() && frames < 1000) {
            rt.Step(0.025f);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesPlaying);
        EXPECT_EQ(headless.Played().back().loop, c.loop);
        source.Stop();
        EXPECT_FALSE(source.IsPlaying());
    }
}

TEST_F(AudioFixture, PlayRestartsTheMainClipAndStopEndsEverything) {
    source.SetClip(music);
    source.SetLoop(true);
    source.Play();
    rt.Step(0.05f);
    source.Play();
    ASSERT_EQ(headless.Voices().size(), 1u);
    // Elapsed time is back at 0 after a step of 0.05 s, and one voice remains: the second Play
    // replaced the first voice and did not add another.
    EXPECT_DOUBLE_EQ(OnlyVoice().elapsed, 0.0);
    source.PlayOneShot(pop);
    source.Stop();
    EXPECT_TRUE(headless.Voices().empty());
    // Two plays and one one-shot. Stop clears the voices but leaves the record of plays as it is.
    EXPECT_EQ(headless.Played().size(), 3u);
}

TEST_F(AudioFixture, DisablingStopsAndADisabledSourceDoesNotPlay) {
    source.SetClip(music);
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(pop);
    source.GetGameObject().SetActive(false);
    EXPECT_TRUE(headless.Voices().empty());

    Engine::LogCapture log;
    source.Play();
    source.PlayOneShot(pop);
    // Still the two plays from before the source was disabled: refused calls leave no record, just
    // a warning with the object's name.
    EXPECT_EQ(headless.Played().size(), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "speaker"));

    // Music that starts itself when its object comes back.
    source.SetPlayOnEnable(true);
    source.GetGameObject().SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(headless.Played().back().clip, "music");
}

TEST_F(AudioFixture, PauseHoldsSoundsAndADestroyedSourceStops) {
    auto& audio = rt.Module<Engine::AudioSystem>();
    source.PlayOneShot(pop);
    audio.SetPaused(true);
    // Ten steps of 0.05 s make 0.5 s, five times the length of the clip, so the one-shot would
    // have ended had the pause not held it.
    for (int i = 0; i < 10; ++i) rt.Step(0.05f);
    EXPECT_EQ(source.PlayingOneShotCount(), 1);
    audio.SetPaused(false);
    rt.Step(0.1f);
    EXPECT_EQ(source.PlayingOneShotCount(), 0);

    source.SetClip(music);
    source.SetLoop(true);
    source.Play();
    // The music loops and would not end by itself, so an empty voice list after the step shows
    // that destroying the object stopped it.
    rt.Destroy(source.GetGameObject());
    rt.Step(0.01f);
    EXPECT_TRUE(headless.Voices().empty());
}

TEST(AudioSystemTest, TheHeadlessRecordKeepsTheLatestPlaysOnly) {
    HeadlessAudioBackend backend;
    auto clip = Engine::AudioClip::FromSamples(std::vector<std::int16_t>(8, 0), 8000, "tick");
    const std::size_t plays = HeadlessAudioBackend::kMaxPlayed + 10;
    for (std::size_t i = 0; i < plays; ++i) {
        // Ids start at 1, because 0 is what Play returns for a request with nothing to play. The
        // index in the name lets the checks below tell which plays were kept.
        backend.Play(i + 1, {.clip = clip, .sourceName = "play " + std::to_string(i)});
        backend.Stop(i + 1);
    }
    ASSERT_LE(backend.Played().size(), HeadlessAudioBackend::kMaxPlayed);
    // Accepts a range of sizes, so the backend may trim its record in larger chunks instead of one
    // entry per play.
    ASSERT_GE(backend.Played().size(), HeadlessAudioBackend::kMaxPlayed / 2);
    EXPECT_EQ(backend.Played().back().source, "play " + std::to_string(plays - 1));
    // The oldest entry must be exactly size() plays from the end, as it is when the record is an
    // unbroken run of the latest plays.
    EXPECT_EQ(backend.Played().front().source, "play " + std::to_string(plays - backend.Played().size()));
}

TEST(AudioSystemTest, ReplacingTheBackendStopsTheOldOnesVoices) {
    Engine::Runtime rt;
    auto& audio = rt.Module<Engine::AudioSystem>();
    auto clip = AudioClip::FromSamples(std::vector<std::int16_t>(100), 1000, "tone");
    Engine::VoiceRequest request;
    request.clip = clip;
    // Looping rules out that the voice merely ran out, so its end below is due to the change of
    // backend.
    request.loop = true;
    const Engine::VoiceId id = audio.Play(request);
    ASSERT_TRUE(audio.IsPlaying(id));
    audio.SetMasterVolume(0.3f);
    audio.SetBackend(std::make_unique<HeadlessAudioBackend>());
    EXPECT_FALSE(audio.IsPlaying(id));
    EXPECT_FLOAT_EQ(audio.Headless()->MasterVolume(), 0.3f);  // settings carry over
    EXPECT_EQ(audio.Play(Engine::VoiceRequest{}), 0u);        // nothing to play
}

}  // namespace
