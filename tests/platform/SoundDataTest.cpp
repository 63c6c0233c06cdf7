/*
 * These tests write JSON sound sets into a temporary content folder, load them through the asset
 * system and check what the resulting SoundData reports. They cover a valid set with gaps, a set
 * whose sound files fail to load, and sets whose fields have the wrong shape. The contrast
 * matters: a bad sound file leaves a usable set with that sound missing, while a malformed field
 * makes the whole load return null. Each log check needs its capture object created before the
 * load.
 */
#include "platform/SoundData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SoundContentFolder.h"
#include "engine/assets/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace {

// The folder is declared before the runtime, so it is destroyed after it and the files outlast the
// runtime.
class SoundDataTest : public ::testing::Test {
protected:
    SoundDataTest() {
        m_content.AddClips({"a", "b"});
        Engine::Assets::SetContentRoot(m_content.Root());
    }

    PlatformTesting::SoundContentFolder m_content;
    Engine::Runtime m_runtime;
};

TEST_F(SoundDataTest, ASetListsOnlyWhatItHas) {
    // The fields cover three states: filled, explicitly null (m_errorBuySkinSound) and left out
    // (m_clickedButtonSound). The last two both read back as a null clip.
    m_content.Write("Level.json", R"({"type": "SoundData",
        "m_popItMergeSounds": ["sounds/a.wav", "sounds/b.wav"], "m_popItWinSounds": ["sounds/a.wav"],
        "m_buySkinSound": "sounds/b.wav", "m_errorBuySkinSound": null})");
    const SoundData* set = Engine::Assets::Load<SoundData>("Level");
    ASSERT_NE(set, nullptr);
    EXPECT_FALSE(set->IsHavePopItSounds());
    EXPECT_TRUE(set->IsHaveMergeSounds());
    EXPECT_FALSE(set->IsHaveMergeFinalSounds());
    EXPECT_TRUE(set->IsHaveWinSounds());
    ASSERT_NE(set->GetBuySkinSound(), nullptr);
    EXPECT_EQ(set->GetBuySkinSound()->Name(), "b");
    EXPECT_EQ(set->GetErrorBuySkinSound(), nullptr);
    EXPECT_EQ(set->GetClickedButtonSound(), nullptr);
}

// One sound file that does not load, or is cut off, mutes that sound only; the set plays the rest.
TEST_F(SoundDataTest, ABadSoundFileMutesOnlyThatSound) {
    const std::filesystem::path good = m_content.Root() / "sounds" / "a.wav";
    std::ifstream in(good, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Dropping the last 10 bytes keeps the header but leaves less data than it announces. The
    // source clip must be longer than that, or the subtraction wraps and substr copies the file
    // whole.
    m_content.Write("sounds/cut.wav", bytes.substr(0, bytes.size() - 10));
    m_content.Write("Level.json", R"({"type": "SoundData",
        "m_popItSounds": ["sounds/a.wav", "sounds/missing.wav", "sounds/cut.wav", "sounds/b.wav"],
        "m_buySkinSound": "sounds/cut.wav", "m_clickedButtonSound": "sounds/b.wav"})");
    Engine::LogCapture log;
    const SoundData* set = Engine::Assets::Load<SoundData>("Level");
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             R"(Level.json: m_popItSounds[1]: cannot load the sound "sounds/missing.wav")"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             R"(Level.json: m_popItSounds[2]: cannot load the sound "sounds/cut.wav")"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "truncated"));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, R"(m_buySkinSound: cannot load the sound "sounds/cut.wav")"));
    // Two of the four listed files fail. If they stayed in the list as null entries, an even draw
    // would miss them 20 times running about once in a million runs.
    for (int i = 0; i < 20; ++i) {
        const Engine::AudioClipPtr pop = set->GetRandomAudioClipPopIt();
        ASSERT_NE(pop, nullptr);
        EXPECT_TRUE(pop->Name() == "a" || pop->Name() == "b") << pop->Name();
    }
    EXPECT_EQ(set->GetBuySkinSound(), nullptr);
    ASSERT_NE(set->GetClickedButtonSound(), nullptr);
}

TEST_F(SoundDataTest, AMalformedFieldRejectsTheSetNamingIt) {
    struct Case {
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {R"("m_clickedButtonSound": "../outside.wav")",
         R"(m_clickedButtonSound: "../outside.wav" is not a path inside the content folder)"},
        {R"("m_popItWinSounds": "sounds/a.wav")", "m_popItWinSounds: expected an array"},
        {R"("m_showMiniShopSound": 3)", "m_showMiniShopSound: expected a string"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // A fresh name per case, "Bad 0" to "Bad 2", keeps each load and its logged path apart
        // from the others.
        const std::string path = "Bad " + std::to_string(n++);
        m_content.Write(path + ".json", std::string(R"({"type": "SoundData", )") + c.fields + "}");
        Engine::LogCapture log;
        EXPECT_EQ(Engine::Assets::Load<SoundData>(path), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, path + ".json: " + c.message));
    }
}

}  // namespace
