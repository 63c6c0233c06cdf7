/*
 * Exercises saving and loading through the store under a single key, first for scalars and then
 * for objects kept as JSON text. Most tests fill the result with stale values beforehand, so a
 * failed read that leaves them in place is caught. Warnings are part of the contract: a stored
 * value of the wrong kind logs one naming the key, while an absent object logs nothing.
 */
#include "core/SaveService.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/ScopedStoreKeys.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"

namespace SaveServiceTesting {

struct Profile {
    std::string name;
    int stars = 0;
    std::vector<int> unlocked;
    bool operator==(const Profile&) const = default;
};

// The JSON library finds this pair by argument-dependent lookup, so both functions must stay in
// Profile's namespace.
void to_json(nlohmann::json& j, const Profile& p) {
    j = {{"name", p.name}, {"stars", p.stars}, {"unlocked", p.unlocked}};
}
// at() throws on an absent field and get_to() on a wrong type; the "missing field" and "wrong
// shape" cases below depend on that.
void from_json(const nlohmann::json& j, Profile& p) {
    j.at("name").get_to(p.name);
    j.at("stars").get_to(p.stars);
    j.at("unlocked").get_to(p.unlocked);
}

namespace {

constexpr const char* kKey = "SaveServiceTest_value";

class SaveServiceTest : public ::testing::Test {
protected:
    Engine::Runtime m_runtime;
    // Declared after the runtime so that it is also destroyed first, while the store can still be
    // reached for the last clean-up.
    CoreTesting::ScopedStoreKeys m_keys{kKey};
};

TEST_F(SaveServiceTest, ScalarsRoundTripAndMissingKeysResetTheResult) {
    int i = 42;
    float f = 4.2f;
    std::string s = "old";
    EXPECT_FALSE(SaveService::TryGetSavedIntValue(kKey, i));
    EXPECT_FALSE(SaveService::TryGetSavedFloatValue(kKey, f));
    EXPECT_FALSE(SaveService::TryGetSavedStringValue(kKey, s));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(s, "");

    SaveService::SaveIntValue(kKey, -7);
    ASSERT_TRUE(SaveService::TryGetSavedIntValue(kKey, i));
    EXPECT_EQ(i, -7);

    SaveService::SaveFloatValue(kKey, 2.5f);
    ASSERT_TRUE(SaveService::TryGetSavedFloatValue(kKey, f));
    EXPECT_EQ(f, 2.5f);

    SaveService::SaveStringValue(kKey, "你好");
    ASSERT_TRUE(SaveService::TryGetSavedStringValue(kKey, s));
    EXPECT_EQ(s, "你好");

    SaveService::DeleteValue(kKey);
    EXPECT_FALSE(Engine::Store::Get().HasKey(kKey));
}

TEST_F(SaveServiceTest, AValueOfAnotherTypeReadsAsTheDefaultAndNamesTheKey) {
    // Text is not converted to a number: the key exists, so the read reports true, yet the result
    // is 0 and not 12.
    SaveService::SaveStringValue(kKey, "12");
    Engine::LogCapture cap;
    int i = 5;
    EXPECT_TRUE(SaveService::TryGetSavedIntValue(kKey, i));
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, kKey));

    // Drops the warning from the first read, so the count below covers only the genuine zero.
    cap.Clear();
    SaveService::SaveIntValue(kKey, 0);  // a real zero is not a mismatch
    EXPECT_TRUE(SaveService::TryGetSavedIntValue(kKey, i));
    EXPECT_EQ(cap.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(SaveServiceTest, ObjectsRoundTripAsIndentedJson) {
    const Profile saved{"Mia", 3, {1, 2, 5}};
    SaveService::SaveObject(kKey, saved);

    const std::string text = Engine::Store::Get().GetString(kKey);
    // The line break and four spaces pin the indentation of the stored text.
    EXPECT_NE(text.find("\n    \"name\": \"Mia\""), std::string::npos) << text;

    Profile loaded;
    ASSERT_TRUE(SaveService::TryGetSavedValue(kKey, loaded));
    EXPECT_EQ(loaded, saved);
}

TEST_F(SaveServiceTest, UnreadableStoredTextGivesFalseAndADefaultObject) {
    struct Case {
        const char* label;
        void (*store)();
    };
    const Case cases[] = {
        {"not JSON", [] { SaveService::SaveStringValue(kKey, "{\"name\": \"Mia\", "); }},
        {"wrong shape",
         [] { SaveService::SaveStringValue(kKey, R"({"name": 5, "stars": 1, "unlocked": []})"); }},
        {"missing field", [] { SaveService::SaveStringValue(kKey, R"({"name": "Mia"})"); }},
        {"an int", [] { SaveService::SaveIntValue(kKey, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.store();
        // Starts after the store call, so the warning found below comes from the read.
        Engine::LogCapture cap;
        Profile result{"stale", 9, {4}};
        // Parse and conversion exceptions must end inside the service and come out as false.
        EXPECT_NO_THROW(EXPECT_FALSE(SaveService::TryGetSavedValue(kKey, result)));
        EXPECT_EQ(result, Profile{});
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, kKey));
        // The stored text is left for the player's next version to read.
        EXPECT_TRUE(Engine::Store::Get().HasKey(kKey));
    }
}

TEST_F(SaveServiceTest, AMissingObjectIsQuiet) {
    Engine::LogCapture cap;
    Profile result{"stale", 9, {4}};
    EXPECT_FALSE(SaveService::TryGetSavedValue(kKey, result));
    EXPECT_EQ(result, Profile{});
    // Checks every log level, unlike the unreadable text above, which has to warn.
    EXPECT_TRUE(cap.Entries().empty());
}

}  // namespace
}  // namespace SaveServiceTesting
