/*
 * Checks that four comma-separated pixel insets are parsed strictly, and that the ones in an
 * environment variable shrink the screen's safe area. Text that can't be used leaves the area
 * whole and logs a warning, while a missing variable is silent.
 */
#include "engine/ui/SafeAreaSimulator.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"

namespace {

using namespace Engine;

// The second number is the bottom inset and the fourth the top. Spaces around a number are fine,
// but a missing, extra, negative or non-finite value, or a trailing unit, rejects the whole
// string.
TEST(SafeAreaSimulatorTest, ParsesFourPixelInsets) {
    const auto ok = SafeAreaSimulator::Parse(" 0, 34 ,0,88.5");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->bottom, 34);
    EXPECT_EQ(ok->top, 88.5f);
    for (const char* bad :
         {"", "1,2,3", "1,2,3,4,5", "1,,3,4", "a,0,0,0", "-1,0,0,0", "1,2,3,4px", "nan,0,0,0"}) {
        EXPECT_FALSE(SafeAreaSimulator::Parse(bad)) << '"' << bad << '"';
    }
}

class SafeAreaEnvTest : public ::testing::Test {
protected:
    // The environment belongs to the process, so a value left behind would reach later tests.
    ~SafeAreaEnvTest() override { ::unsetenv(SafeAreaSimulator::kVariable); }
    Runtime rt;
    Screen& screen = Screen::Get();
};

TEST_F(SafeAreaEnvTest, TheVariableInsetsTheScreensSafeArea) {
    screen.SetSize(1080, 2340);
    ::setenv(SafeAreaSimulator::kVariable, "0,102,0,132", 1);
    EXPECT_TRUE(SafeAreaSimulator::ApplyFromEnvironment(screen));
    const Screen::Rect r = screen.SafeArea();
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 102);
    EXPECT_EQ(r.width, 1080);
    EXPECT_EQ(r.height, 2340 - 102 - 132);
}

// The scale multiplies each inset: 40 becomes 80 at the bottom and 80 becomes 160 at the top.
TEST_F(SafeAreaEnvTest, InsetsScaleWithAFrameDrawnLargerThanItsPicture) {
    screen.SetSize(1080, 1920);
    ::setenv(SafeAreaSimulator::kVariable, "0,40,0,80", 1);
    EXPECT_TRUE(SafeAreaSimulator::ApplyFromEnvironment(screen, 2.0f));
    const Screen::Rect r = screen.SafeArea();
    EXPECT_EQ(r.y, 80);
    EXPECT_EQ(r.height, 1920 - 80 - 160);
}

// The second value parses, but 600 + 600 is more than the 1080 width, so it is refused as well.
TEST_F(SafeAreaEnvTest, BadValuesAreIgnoredWithAWarningNamingTheVariable) {
    for (const char* bad : {"top=40", "600,0,600,0"}) {
        SCOPED_TRACE(bad);
        LogCapture cap;
        ::setenv(SafeAreaSimulator::kVariable, bad, 1);
        EXPECT_FALSE(SafeAreaSimulator::ApplyFromEnvironment(screen));
        EXPECT_TRUE(cap.Contains(LogLevel::Warning, "POPFOLD_SAFE_AREA"));
        EXPECT_EQ(screen.SafeArea().width, 1080) << "the whole screen still";
    }
    ::unsetenv(SafeAreaSimulator::kVariable);
    // A new capture, so the warnings from the loop don't count against the unset case.
    LogCapture cap;
    EXPECT_FALSE(SafeAreaSimulator::ApplyFromEnvironment(screen));
    EXPECT_EQ(cap.Count(LogLevel::Warning), 0);
}

}  // namespace
