/*
 * Measures the WAV clips in the content folder and checks the sound sets that use them. The first
 * tests load the files directly and judge their samples in decibels relative to full scale: peaks,
 * the seam of a loop, and loudness after a high-pass filter. File names steer them: a name
 * containing "loop" is treated as music, and one starting with "pop" as a pop. The SoundSetsTest
 * cases go through the asset system instead, as the game does, and read what was played from the
 * headless audio backend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ScopedStoreKeys.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "platform/AudioManager.h"
#include "platform/SoundData.h"

namespace {

namespace fs = std::filesystem;

// 16-bit samples run from -32768 to 32767, so dividing by this keeps them within -1 to 1.
constexpr double kFullScale = 32768.0;

// Takes an amplitude ratio, hence the factor 20: 0.5 gives about -6 dB. The lower bound turns
// silence into -180 dB, where log10(0) would be minus infinity.
double Db(double linear) {
    return 20.0 * std::log10(std::max(linear, 1e-9));
}

// What a phone speaker plays: a 2nd-order Butterworth high-pass at 300 Hz. Loudness is judged on it, so
// a bass-heavy thump cannot pass as loud as a chime while sounding far quieter. Written out again
// rather than shared, so the check does not trust the generator; keep it at the generator's
// kLoudnessWeightingHz.
std::vector<double> Weighted(const std::vector<std::int16_t>& s, int sampleRate) {
    // The cutoff as an angle per sample, about 0.0855 at 22050 Hz. Dividing by sqrt(2) in alpha
    // gives the Butterworth response, and the coefficients are already divided by a0, so the loop
    // needs no division.
    const double w = 2.0 * 3.14159265358979323846 * 300.0 / sampleRate;
    const double alpha = std::sin(w) / std::sqrt(2.0), a0 = 1.0 + alpha;
    const double b0 = (1.0 + std::cos(w)) / 2.0 / a0, b1 = -2.0 * b0, b2 = b0;
    const double a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    std::vector<double> out(s.size());
    // The last two inputs and outputs. Starting at zero treats the clip as if silence came before
    // it.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double x = s[i] / kFullScale;
        out[i] = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value is moved on before the newer one is overwritten; the other way round,
        // both would hold the same sample.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = out[i];
    }
    return out;
}

// Weighted RMS of the loudest 50 ms: how loud a short effect is heard, whatever its length.
double LoudnessDb(const std::vector<std::int16_t>& s, int sampleRate) {
    const std::vector<double> x = Weighted(s, sampleRate);
    // 50 ms is a twentieth of a second, 1102 samples at 22050 Hz. A shorter clip is measured over
    // its whole length, so silence is not averaged in; it needs at least one sample, as the window
    // is divided by below.
    const std::size_t window = std::min<std::size_t>(x.size(), static_cast<std::size_t>(sampleRate / 20));
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sum += x[i] * x[i];
        // Keeps a running sum of squares: the new sample comes in and the one that left the window
        // goes out, so one pass is enough. Sums taken while the window is still filling are
        // divided by its full length too, so they cannot overstate the loudness.
        if (i >= window) sum -= x[i - window] * x[i - window];
        best = std::max(best, sum);
    }
    return Db(std::sqrt(best / static_cast<double>(window)));
}

// Averages over the whole clip, so a single loud moment does not decide the level of a long piece
// of music.
double WholeRmsDb(const std::vector<std::int16_t>& s, int sampleRate) {
    double sum = 0;
    for (double v : Weighted(s, sampleRate)) sum += v * v;
    return Db(std::sqrt(sum / static_cast<double>(s.size())));
}

double PeakDb(const std::vector<std::int16_t>& s) {
    int peak = 0;
    // Widened to int before abs, since 32768, the magnitude of the lowest sample, does not fit in
    // 16 bits.
    for (std::int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return Db(peak / kFullScale);
}

struct Loaded {
    std::string name;
    Engine::AudioClipPtr clip;
    bool loop;
};

std::vector<Loaded> LoadContentSounds() {
    std::vector<Loaded> out;
    for (const auto& entry : fs::directory_iterator(fs::path(POPFOLD_CONTENT_DIR) / "sounds")) {
        if (entry.path().extension() != ".wav") continue;
        const std::string name = entry.path().stem().string();
        // The entry is added even if its clip is null, so a test can name the file that failed to
        // load.
        out.push_back({name, Engine::AudioClip::Load(entry.path()), name.find("loop") != std::string::npos});
    }
    // Directory order is unspecified; sorting makes failures come in the same order on each run.
    std::sort(out.begin(), out.end(), [](const Loaded& a, const Loaded& b) { return a.name < b.name; });
    return out;
}

TEST(SoundContentTest, EveryClipLoadsCleanAndAtASaneLevel) {
    const std::vector<Loaded> sounds = LoadContentSounds();
    // Without this an empty folder would pass, since the loop below would have nothing to check.
    ASSERT_FALSE(sounds.empty());
    for (const Loaded& sound : sounds) {
        SCOPED_TRACE(sound.name);
        ASSERT_NE(sound.clip, nullptr);
        const std::vector<std::int16_t>& s = sound.clip->Samples();
        // Also protects front() and back() below, which must not be called on an empty clip.
        ASSERT_GT(s.size(), 100u);
        EXPECT_EQ(sound.clip->Channels(), 1);
        EXPECT_EQ(sound.clip->SampleRate(), 22050);
        // The music must not come round within a level, yet stay a loop, not a whole album.
        if (sound.loop) {
            EXPECT_GE(sound.clip->Duration(), 60.0);
            EXPECT_LE(sound.clip->Duration(), 90.0);
        } else {
            EXPECT_LE(sound.clip->Duration(), 2.0);
        }

        // No click where the clip starts or stops.
        EXPECT_LE(std::abs(s.front()), 330) << "first sample";
        // 330 is about 1% of full scale, or -40 dB.
        EXPECT_LE(std::abs(s.back()), 330) << "last sample";

        EXPECT_LE(PeakDb(s), -0.5) << "too hot, or clipped";
        EXPECT_GE(PeakDb(s), -20.0) << "too quiet";
    }
}

// A fast swipe starts several pops in one frame, and the mixer sums them: two must stay under full scale.
TEST(SoundContentTest, APopLeavesHeadroomForASecondStartingWithIt) {
    int pops = 0;
    for (const Loaded& sound : LoadContentSounds()) {
        // Searching backwards from position 0 can match at the start alone, so this is a test for
        // the prefix.
        if (sound.name.rfind("pop", 0) != 0) continue;
        ++pops;
        // -6 dB is about half of full scale, so two peaks that fall together add up to roughly
        // 1.0.
        EXPECT_LE(PeakDb(sound.clip->Samples()), -6.0) << sound.name;
    }
    // Fails if no file carries the prefix any more, in which case the loop would have checked
    // nothing.
    EXPECT_GE(pops, 1);
}

TEST(SoundContentTest, LoopsJoinWithoutAJump) {
    int loops = 0;
    for (const Loaded& sound : LoadContentSounds()) {
        if (!sound.loop) continue;
        SCOPED_TRACE(sound.name);
        ++loops;
        const std::vector<std::int16_t>& s = sound.clip->Samples();
        // Sets the scale for the seam: if the music's largest step between neighbouring samples is
        // 2000, the jump from the last sample to the first may be 500 at most.
        int largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        // Playing the last sample then the first must be no bigger a step than the music takes itself.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep / 4);
    }
    EXPECT_GE(loops, 1);
}

TEST(SoundContentTest, EffectsAreLoudnessMatchedAndTheMusicSitsBelowThem) {
    // -200 lies below the -180 that Db() can return, so the first clip measured replaces it.
    double loudest = -200, quietest = 0, music = -200;
    for (const Loaded& sound : LoadContentSounds()) {
        ASSERT_NE(sound.clip, nullptr) << sound.name;
        if (sound.loop) {
            music = std::max(music, WholeRmsDb(sound.clip->Samples(), sound.clip->SampleRate()));
            continue;
        }
        const double loudness = LoudnessDb(sound.clip->Samples(), sound.clip->SampleRate());
        loudest = std::max(loudest, loudness);
        quietest = std::min(quietest, loudness);
    }
    EXPECT_LE(loudest - quietest, 2.0) << "loudest " << loudest << " dBFS, quietest " << quietest << " dBFS";
    // Compares the music's average over its whole length with the quietest effect's loudest 50 ms:
    // effects down to -18 dB would need music at -24 dB or lower.
    EXPECT_LE(music, quietest - 6.0);
}

// The shipped sets: a full default set behind the data hub, and level sets that override a part.
class SoundSetsTest : public ::testing::Test {
protected:
    Engine::Runtime m_runtime;
    // Guards the stored sound and vibration settings, the first of which is overwritten by the
    // manager test.
    CoreTesting::ScopedStoreKeys m_keys{StoredKeys::kGameSettingSound, StoredKeys::kGameSettingVibro};
};

TEST_F(SoundSetsTest, TheDefaultSetFillsEveryListAndEveryClip) {
    auto* hub = Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath);
    ASSERT_NE(hub, nullptr);
    const SoundData* set = Engine::Assets::Load<SoundData>(hub->SoundDataPath());
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->IsHavePopItSounds());
    EXPECT_TRUE(set->IsHaveMergeSounds());
    EXPECT_TRUE(set->IsHaveMergeFinalSounds());
    EXPECT_TRUE(set->IsHaveWinSounds());
    // Capturing starts after the loading, so the count covers the random pick alone.
    Engine::LogCapture log;
    EXPECT_NE(set->GetRandomAudioClipPopItCrystal(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    for (const auto* clip :
         {&set->GetClickedButtonSound(), &set->GetShowSingleRewardSound(), &set->GetShowMiniShopSound(),
          &set->GetBuySkinSound(), &set->GetErrorBuySkinSound(), &set->GetShowSimpleDimpleLevelSound(),
          &set->GetLiftSound(), &set->GetWrongDropSound()}) {
        EXPECT_NE(*clip, nullptr);
    }
}

TEST_F(SoundSetsTest, LevelSetsLoadAndEachOverridesSomething) {
    // Capturing starts before the loading here, so an error logged while a set is read fails the
    // test.
    Engine::LogCapture log;
    const std::vector<SoundData*> sets = Engine::Assets::LoadAll<SoundData>("Sound Sets");
    EXPECT_GE(sets.size(), 2u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    for (const SoundData* set : sets) {
        SCOPED_TRACE(set->Path());
        EXPECT_TRUE(set->IsHavePopItSounds() || set->IsHaveMergeSounds() || set->IsHaveMergeFinalSounds() ||
                    set->IsHaveWinSounds());
    }
}

TEST_F(SoundSetsTest, TheReadyMadeManagerLoopsTheMusicAndHonoursTheSoundSetting) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        // Written before the manager is made, so that it starts up with this setting.
        Engine::Store::Get().SetInt(StoredKeys::kGameSettingSound, soundOn ? 1 : 0);
        auto manager = Engine::Assets::LoadTemplate(AudioManager::kTemplatePath);
        ASSERT_NE(manager, nullptr);
        // Plays from the earlier round are dropped, so the single entry expected below belongs to
        // this manager.
        Engine::AudioSystem::Get().Headless()->ClearPlayed();
        m_runtime.Instantiate(*manager);

        const auto& played = Engine::AudioSystem::Get().Headless()->Played();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].clip, "music_loop");
        EXPECT_TRUE(played[0].loop);
        EXPECT_EQ(played[0].source, "BGM");
        ASSERT_NE(AudioManager::Instance(), nullptr);
        // With sound off the music is muted but still started: the checks above expect the same
        // play record in both rounds.
        EXPECT_EQ(AudioManager::Instance()->Bgm()->Mute(), !soundOn);
        EXPECT_EQ(AudioManager::Instance()->EffectsSource()->Mute(), !soundOn);
        // The manager is reached through a static Instance(), so the old one is removed and a
        // frame stepped before the next round makes its own.
        m_runtime.Destroy(AudioManager::Instance()->GetGameObject());
        m_runtime.Step(1 / 60.f);
    }
}

}  // namespace
