/*
 * Checks how booleans are kept in the store as integers, both directly and inverted, and how
 * damaged values are repaired. Tests write through StoredFlags and read the raw integer, or seed
 * the raw value and read through StoredFlags. The caller's default decides the result when nothing
 * usable is stored.
 */
#include "core/StoredFlags.h"

#include <gtest/gtest.h>

#include "core/ScopedStoreKeys.h"
#include "core/StoredKeys.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"

namespace {

class StoredFlagsTest : public ::testing::Test {
protected:
    Engine::Runtime m_runtime;
    // A key that a test writes has to be listed here, or its value would stay in the store for
    // later tests. Declared after the runtime, so the clearing happens while that exists.
    CoreTesting::ScopedStoreKeys m_keys{
        StoredKeys::kFirstBonus,       StoredKeys::kFirstSettle,
        StoredKeys::kGameSettingSound, StoredKeys::kGameSettingVibro,
        StoredKeys::kTutorial,         StoredKeys::SkinOpen("StoredFlagsTest_skin")};
};

TEST_F(StoredFlagsTest, AFreshInstallReadsAsTheDefaults) {
    // Nothing is stored, so the second argument comes back: true for sound and vibration, false
    // for the skin.
    EXPECT_TRUE(StoredFlags::Read(StoredKeys::kGameSettingSound, true));
    EXPECT_TRUE(StoredFlags::Read(StoredKeys::kGameSettingVibro, true));
    EXPECT_FALSE(StoredFlags::Read(StoredKeys::SkinOpen("StoredFlagsTest_skin"), false));
    EXPECT_FALSE(Engine::Store::Get().HasKey(StoredKeys::kTutorial));
    // Absence counts as not yet done, which reads as true here without a default being passed.
    EXPECT_TRUE(StoredFlags::ReadInverted(StoredKeys::kFirstBonus));
    EXPECT_TRUE(StoredFlags::ReadInverted(StoredKeys::kFirstSettle));
}

TEST_F(StoredFlagsTest, FlagsAreOneAndZeroAndAnyNonZeroReadsTrue) {
    StoredFlags::Write(StoredKeys::kGameSettingSound, false);
    EXPECT_EQ(Engine::Store::Get().GetInt(StoredKeys::kGameSettingSound, -1), 0);
    // The default is true, so a false result can come from nothing but the stored 0.
    EXPECT_FALSE(StoredFlags::Read(StoredKeys::kGameSettingSound, true));

    StoredFlags::Write(StoredKeys::kGameSettingSound, true);
    EXPECT_EQ(Engine::Store::Get().GetInt(StoredKeys::kGameSettingSound, -1), 1);
}

TEST_F(StoredFlagsTest, AFlagOtherThanZeroOrOneIsRepairedKeepingItsMeaning) {
    struct Case {
        const char* label;
        int stored;  // stored as text when wrongType
        bool wrongType;
        bool whenAbsent;
        bool reads;
        int repaired;
    };
    // A number keeps its meaning: 5 and -1 are non-zero, read true and become 1. Text carries no
    // meaning, so the caller's default wins over the digits: "0" with default true is repaired to
    // 1, and "1" with default false to 0.
    const Case cases[] = {
        {"five", 5, false, false, true, 1},
        {"minus one", -1, false, false, true, 1},
        {"text, absent reads on", 0, true, true, true, 1},
        {"text, absent reads off", 1, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.wrongType) {
            Engine::Store::Get().SetString(StoredKeys::kGameSettingSound, std::to_string(c.stored));
        } else {
            Engine::Store::Get().SetInt(StoredKeys::kGameSettingSound, c.stored);
        }
        Engine::LogCapture log;
        EXPECT_EQ(StoredFlags::Read(StoredKeys::kGameSettingSound, c.whenAbsent), c.reads);
        // Repeated on purpose: the first read repairs the value, so this one must give the same
        // answer without a second warning.
        EXPECT_EQ(StoredFlags::Read(StoredKeys::kGameSettingSound, c.whenAbsent), c.reads);
        EXPECT_EQ(Engine::Store::Get().GetInt(StoredKeys::kGameSettingSound, -7), c.repaired);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
        // The key is spelled out instead of taken from the constant, which also pins the name
        // under which players' settings are stored.
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"GameSetting_Sound\""));
    }
}

TEST_F(StoredFlagsTest, FirstTimeFlagsAreStoredInverted) {
    struct Case {
        const char* label;
        int stored;  // -1: absent
        bool isFirst;
    };
    for (const Case c : {Case{"absent", -1, true}, Case{"zero", 0, true}, Case{"one", 1, false}}) {
        SCOPED_TRACE(c.label);
        // The rounds share one key, so the absent case deletes it instead of relying on the
        // fixture's clearing.
        if (c.stored < 0) {
            Engine::Store::Get().DeleteKey(StoredKeys::kFirstBonus);
        } else {
            Engine::Store::Get().SetInt(StoredKeys::kFirstBonus, c.stored);
        }
        EXPECT_EQ(StoredFlags::ReadInverted(StoredKeys::kFirstBonus), c.isFirst);
    }

    // Not being the first time is stored as 1, and being the first time as 0, the opposite of
    // Write.
    StoredFlags::WriteInverted(StoredKeys::kFirstBonus, false);
    EXPECT_EQ(Engine::Store::Get().GetInt(StoredKeys::kFirstBonus, -1), 1);
    StoredFlags::WriteInverted(StoredKeys::kFirstBonus, true);
    EXPECT_EQ(Engine::Store::Get().GetInt(StoredKeys::kFirstBonus, -1), 0);
}

TEST_F(StoredFlagsTest, SkinKeysAppendTheItemNameWithoutASeparator) {
    // The prefixes end in an underscore themselves, so the item name follows directly. Changing
    // this form would orphan skins already saved.
    EXPECT_EQ(StoredKeys::SkinOpen("Rainbow"), "Skin_open_Rainbow");
    EXPECT_EQ(StoredKeys::SkinSelect("Rainbow"), "Skin_select_Rainbow");
    EXPECT_EQ(StoredKeys::SkinTry("Rainbow"), "Skin_try_Rainbow");
}

}  // namespace
