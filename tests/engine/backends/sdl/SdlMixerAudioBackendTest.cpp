/*
 * Runs the SDL mixer backend on SDL's dummy audio driver, first directly through voice ids and
 * then behind AudioSystem and an AudioSource. The tests synthesise their own clips, and playback
 * goes on in real time, so the end of a sound is polled for with a time limit. A test is skipped
 * when the driver cannot be opened.
 */
#include "engine/backends/sdl/SdlMixerAudioBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace {

using Engine::AudioClip;
using Engine::SdlMixerAudioBackend;
using Engine::VoiceRequest;

// SDL's dummy driver consumes audio in real time with no sound card, so the real mixer runs here.
std::unique_ptr<SdlMixerAudioBackend> OpenDummy() {
    SdlMixerAudioBackend::Options options;
    options.driver = "dummy";
    // Fewer than the ten voices of the burst test, so that test can pass only if the backend adds
    // channels.
    options.channels = 4;
    return SdlMixerAudioBackend::Create(options);
}

// The sample count is rounded down: 0.05 s at 22050 Hz is 1102.5, giving 1102 samples. The peak of
// 8000 stays well inside the 16-bit range.
std::shared_ptr<AudioClip> Tone(double seconds, const char* name) {
    const int rate = 22050;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.1));
    }
    return AudioClip::FromSamples(std::move(samples), rate, name);
}

VoiceRequest Request(std::shared_ptr<AudioClip> clip, bool loop = false, float pitch = 1.0f) {
    VoiceRequest r;
    r.clip = std::move(clip);
    r.loop = loop;
    r.pitch = pitch;
    return r;
}

// Polls about every 5 ms and returns false once the limit has passed. The condition is tested
// before the clock, so one that already holds succeeds whatever the limit.
template <class F>
bool WaitUntil(F&& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SdlMixerAudioBackendTest, PlaysStopsAndFinishesOnTheDummyDevice) {
    auto mixer = OpenDummy();
    if (!mixer) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    auto loop = Tone(0.05, "loop");
    auto blip = Tone(0.02, "blip");
    ASSERT_TRUE(mixer->Play(1, Request(loop, true)));
    ASSERT_TRUE(mixer->Play(2, Request(blip)));
    EXPECT_TRUE(mixer->IsPlaying(1));
    EXPECT_TRUE(mixer->IsPlaying(2));
    EXPECT_TRUE(WaitUntil([&] { return !mixer->IsPlaying(2); }, std::chrono::seconds(3)));
    EXPECT_TRUE(mixer->IsPlaying(1));  // far past its length, but looping
    mixer->SetVolume(1, 0.5f, true);
    mixer->Stop(1);
    EXPECT_FALSE(mixer->IsPlaying(1));
    EXPECT_FALSE(mixer->IsPlaying(99));  // never started
}

TEST(SdlMixerAudioBackendTest, BurstsGrowTheChannelsAndChunksAreCachedPerClipAndPitch) {
    auto mixer = OpenDummy();
    if (!mixer) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    // Half a second is long enough for all ten voices to be still playing when they are checked
    // below.
    auto blip = Tone(0.5, "blip");
    for (Engine::VoiceId id = 1; id <= 10; ++id) ASSERT_TRUE(mixer->Play(id, Request(blip)));
    EXPECT_GE(mixer->ChannelCount(), 10);
    for (Engine::VoiceId id = 1; id <= 10; ++id) EXPECT_TRUE(mixer->IsPlaying(id));
    EXPECT_EQ(mixer->CachedChunkCount(), 1u);
    ASSERT_TRUE(mixer->Play(11, Request(blip, false, 2.0f)));
    EXPECT_EQ(mixer->CachedChunkCount(), 2u);

    mixer->StopAll();
    // This drops the test's own reference to the clip. The cached chunks for both pitches must be
    // gone once Update has run.
    blip.reset();
    mixer->Update(0);
    EXPECT_EQ(mixer->CachedChunkCount(), 0u);  // freed with the clip
}

TEST(SdlMixerAudioBackendTest, SourcesPlayThroughTheMixerOnceInstalled) {
    auto mixer = OpenDummy();
    if (!mixer) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    Engine::Runtime rt;
    auto& audio = rt.Module<Engine::AudioSystem>();
    // Ownership moves to the audio system here and mixer is left null, so everything after this
    // goes through audio and the source.
    audio.SetBackend(std::move(mixer));
    EXPECT_EQ(audio.Headless(), nullptr);
    auto& source = rt.CreateGameObject("music").AddComponent<Engine::AudioSource>();
    source.SetClip(Tone(0.05, "theme"));
    // Looping keeps the 0.05 s tone from ending by itself before IsPlaying is checked.
    source.SetLoop(true);
    source.Play();
    rt.Step(1 / 60.f);
    EXPECT_TRUE(source.IsPlaying());
    source.SetMute(true);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
