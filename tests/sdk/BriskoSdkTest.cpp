/*
 * Drives the Brisko SDK through its start-up and checks the remote config it serves afterwards.
 * Start-up begins with Brisko::init and advances by one step per runtime frame, over a number of
 * frames that each test sets beforehand. The game config can be read at any time: it holds
 * defaults until start-up applies the game_settings section of sdk/remote_config.json. A missing
 * or malformed file, or a single bad key, costs only the values concerned and a warning, and the
 * SDK still becomes ready.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "sdk/Brisko.h"
#include "sdk/BriskoSdk.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs frames until the SDK is ready (or a generous limit), recording the progress of each.
std::vector<float> RunUntilReady(Engine::Runtime& rt, int limit = 200) {
    // The limit keeps a start-up that never finishes from hanging the test, so callers have to
    // check isInitialized() themselves. Readiness is tested before each step, which makes the size
    // of the result the number of frames needed; an SDK that is ready already gives an empty list.
    std::vector<float> progress;
    for (int i = 0; i < limit && !Brisko::isInitialized(); ++i) {
        rt.Step(kFrame);
        progress.push_back(Brisko::initializedProgress());
    }
    return progress;
}

TEST(BriskoSdkTest, StartUpRisesMonotonicallyToReadyOverFrames) {
    Engine::Runtime rt;
    BriskoSdk::Current().SetStartupFrames(6);
    // A frame that passes before init must not count towards the six.
    rt.Step(kFrame);
    EXPECT_FLOAT_EQ(Brisko::initializedProgress(), 0.0f);  // nothing happens before init
    EXPECT_FALSE(Brisko::isInitialized());

    Brisko::init(BriskoConfig{});
    // Init only begins the work; readiness has to wait for frames.
    EXPECT_FALSE(Brisko::isInitialized());
    const std::vector<float> progress = RunUntilReady(rt);
    ASSERT_TRUE(Brisko::isInitialized());
    // Six start-up frames give six samples, the last of which is already 1, since the SDK becomes
    // ready within the sixth step.
    ASSERT_EQ(progress.size(), 6u);
    for (std::size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GT(progress[i], progress[i - 1]) << "frame " << i;
    }
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);

    // A further frame must leave the progress at 1 instead of counting past it.
    rt.Step(kFrame);
    EXPECT_TRUE(Brisko::isInitialized());
    EXPECT_FLOAT_EQ(Brisko::initializedProgress(), 1.0f);
}

TEST(BriskoSdkTest, SecondInitIsIgnoredAndTheUpdateCallbackRunsOnce) {
    Engine::Runtime rt;
    BriskoSdk::Current().SetStartupFrames(3);
    int updates = 0;
    BriskoConfig config;
    config.remoteConfigUpdated = [&updates] {
        // Readiness has to be set before the callback runs, so that a listener can use the new
        // config at once.
        EXPECT_TRUE(Brisko::isInitialized());
        ++updates;
    };
    Brisko::init(config);
    rt.Step(kFrame);
    Engine::LogCapture cap;
    Brisko::init(config);  // would restart the progress if it were taken
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, "Brisko.init called again; ignored"));
    // One frame ran before the second init and two run after it, which makes the three needed. Had
    // the second call restarted the count, the SDK would not be ready yet.
    rt.Step(kFrame);
    rt.Step(kFrame);
    EXPECT_TRUE(Brisko::isInitialized());
    // Extra frames would expose a callback that fires on every frame once the SDK is ready.
    for (int i = 0; i < 5; ++i) rt.Step(kFrame);
    EXPECT_EQ(updates, 1);
}

TEST(BriskoSdkTest, ShippedRemoteConfigIsServedOnceReady) {
    Engine::Runtime rt;
    BriskoSdk::Current().SetStartupFrames(2);
    EXPECT_EQ(Brisko::gameConfig().firstItemPrice, 0);  // present, with defaults, before start-up
    // The capture starts before init so that it covers the reading of the file. No warning means
    // that the file was found and its keys were accepted.
    Engine::LogCapture cap;
    Brisko::init(BriskoConfig{});
    RunUntilReady(rt);
    EXPECT_EQ(cap.Count(Engine::LogLevel::Warning), 0);
    EXPECT_EQ(Brisko::gameConfig().firstItemPrice, 100);
    EXPECT_EQ(Brisko::gameConfig().TypeVersion(), TypeVersion::WithBonus);
}

class BriskoRemoteConfigTest : public ::testing::Test {
protected:
    BriskoRemoteConfigTest() {
        Engine::Assets::SetContentRoot(m_content.Root());
        // The folder and the frame count are in place before a test calls Start(), because the
        // file is read during start-up. Tests therefore write their file first.
        BriskoSdk::Current().SetStartupFrames(2);
    }

    // Starts the SDK against the test folder and runs it to ready.
    void Start() {
        Brisko::init(BriskoConfig{});
        RunUntilReady(m_rt);
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(Brisko::isInitialized());
    }

    Engine::Runtime m_rt;
    Engine::Testing::ContentFolder m_content;
};

TEST_F(BriskoRemoteConfigTest, RemoteKeysOverrideTheDefaults) {
    // The text holds a comment line and a section for another service; the reader must accept the
    // first and pass over the second.
    m_content.Write("sdk/remote_config.json", R"({
        // designers annotate their tuning
        "other_service": {"x": 1},
        "game_settings": {"firstItemPrice": 120, "secondItemPrice": 240, "some_param": 4,
                          "string_param": "hi", "levelRewardVersion": 3}
    })");
    Start();
    const BriskoGameConfig& config = Brisko::gameConfig();
    EXPECT_EQ(config.firstItemPrice, 120);
    EXPECT_EQ(config.secondItemPrice, 240);
    EXPECT_EQ(config.some_param, 4);
    EXPECT_EQ(config.string_param, "hi");
    // This key is not in the file, so it shows that overriding some keys leaves the others at
    // their defaults.
    EXPECT_FLOAT_EQ(config.other_param, 2.0f);
    EXPECT_EQ(config.TypeVersion(), TypeVersion::WithBonus);
}

TEST_F(BriskoRemoteConfigTest, UnusableFileGivesDefaultsAndAWarningNamingIt) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file at all
        const char* warning;
    };
    const Case cases[] = {
        {"missing", nullptr, "Remote config content/sdk/remote_config.json not found"},
        {"not JSON", R"({"game_settings": {"firstItemPrice": 120,)",
         "Remote config content/sdk/remote_config.json cannot be read"},
        {"not an object", R"([1, 2])", "Remote config content/sdk/remote_config.json: expected an object"},
        {"no game_settings", R"({"other": {}})",
         "Remote config content/sdk/remote_config.json: game_settings: expected an object, got nothing"},
        {"game_settings not an object", R"({"game_settings": 5})",
         "content/sdk/remote_config.json: game_settings: expected an object, got 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Runtime rt;  // a fresh SDK and document cache
        // The fixture set the root and the frame count before this runtime existed, so both are
        // set again for it.
        Engine::Assets::SetContentRoot(m_content.Root());
        BriskoSdk::Current().SetStartupFrames(2);
        // All cases share one folder, so the file of the previous case has to go. Removing a file
        // that does not exist is no error, which the first case relies on.
        std::filesystem::remove(m_content.Root() / "sdk/remote_config.json");
        if (c.text) m_content.Write("sdk/remote_config.json", c.text);

        Engine::LogCapture cap;
        Brisko::init(BriskoConfig{});
        // The frames must run on the local runtime; Start() would step the fixture's own.
        RunUntilReady(rt);
        EXPECT_TRUE(Brisko::isInitialized());  // a bad file never blocks start-up
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, c.warning));
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, "game_settings keep their defaults"));
        EXPECT_EQ(Brisko::gameConfig().firstItemPrice, 0);
        EXPECT_FLOAT_EQ(Brisko::gameConfig().other_param, 2.0f);
    }
}

TEST_F(BriskoRemoteConfigTest, BadKeyKeepsItsDefaultAndTheRestApply) {
    m_content.Write("sdk/remote_config.json",
                    R"({"game_settings": {"firstItemPrice": 1.5, "secondItemPrice": 240}})");
    Engine::LogCapture cap;
    Start();
    EXPECT_EQ(Brisko::gameConfig().firstItemPrice, 0);
    EXPECT_EQ(Brisko::gameConfig().secondItemPrice, 240);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning,
                             "content/sdk/remote_config.json: game_settings.firstItemPrice"));
}

}  // namespace
