/*
 * Checks how a font file is chosen by weight from search folders, overrides and environment
 * variables. The fixture gives the locator a private temporary folder filled with dummy files, so
 * results depend on file names and on whether a file exists, not on its contents. FindSystemFont
 * ranks the names found in the search folders, Candidates lists the possible sources in order of
 * preference, and Locate returns the first candidate that exists. One test leaves the fixture out
 * and searches the real machine.
 */
#include "engine/text/FontLocator.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include "support/ScopedEnv.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using Engine::FontLocator;
using Engine::FontWeight;

using TestSupport::ScopedEnv;

// A fake font folder: only the names matter to the locator.
class FontFolder : public ::testing::Test {
protected:
    // The process id and the test name keep runs in parallel from sharing a folder, and remove_all
    // clears what an earlier run may have left under the same name. Setting the search list to
    // this folder alone keeps installed fonts out of the results.
    void SetUp() override {
        m_root =
            fs::temp_directory_path() / ("popfold-fonts-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        m_locator.SetSearchDirectories({m_root});
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Creates missing parent folders first, since ofstream does not. The temporary stream is
    // closed at the end of its statement, so the file is on disk when the path is returned.
    fs::path Add(const std::string& relative) {
        const fs::path path = m_root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "not really a font";
        return path;
    }

    fs::path m_root;
    FontLocator m_locator;
    // Both variables are held without a font for the whole test; a value from the surrounding
    // environment would otherwise show up among the candidates, ahead of the system fonts.
    ScopedEnv m_noRegular{"POPFOLD_FONT", nullptr};
    ScopedEnv m_noBold{"POPFOLD_FONT_BOLD", nullptr};
};

TEST(FontLocatorSystemTest, FindsTheDeclaredCjkFontsOnThisMachine) {
    ScopedEnv noRegular("POPFOLD_FONT", nullptr);
    ScopedEnv noBold("POPFOLD_FONT_BOLD", nullptr);
    FontLocator locator;
    const auto regular = locator.FindSystemFont(FontWeight::Regular);
    const auto bold = locator.FindSystemFont(FontWeight::Bold);
    // Fatal, because the lines below dereference both results.
    ASSERT_TRUE(regular && bold)
        << "No CJK sans font found; fonts-noto-cjk is listed in scripts/packages.txt";
    EXPECT_NE(regular->filename().string().find("CJK"), std::string::npos) << *regular;
    EXPECT_NE(regular->filename().string().find("Regular"), std::string::npos) << *regular;
    EXPECT_NE(bold->filename().string().find("Bold"), std::string::npos) << *bold;
}

TEST_F(FontFolder, PicksTheBestNameForEachWeight) {
    struct Case {
        const char* what;
        std::vector<const char*> files;
        FontWeight weight;
        const char* expected;  // nullptr: nothing fits
    };
    // The first case puts the best name in the last folder, so the name decides and not the order
    // of discovery. The last two cases differ on purpose: a light face will do for Regular, but a
    // regular face is not accepted for Bold here. The fallback from bold to regular belongs to
    // Candidates and Locate.
    const Case cases[] = {
        {"regular over light and bold",
         {"a/NotoSansCJK-Light.ttc", "b/NotoSansCJK-Bold.ttc", "c/NotoSansCJK-Regular.ttc"},
         FontWeight::Regular,
         "c/NotoSansCJK-Regular.ttc"},
        {"bold over black and regular",
         {"NotoSansCJK-Black.ttc", "NotoSansCJK-Bold.ttc", "NotoSansCJK-Regular.ttc"},
         FontWeight::Bold,
         "NotoSansCJK-Bold.ttc"},
        {"proportional over mono",
         {"NotoSansMonoCJKsc-Regular.otf", "NotoSansCJKjp-Regular.otf"},
         FontWeight::Regular,
         "NotoSansCJKjp-Regular.otf"},
        {"simplified Chinese over other regions",
         {"NotoSansCJKjp-Regular.otf", "NotoSansCJKsc-Regular.otf", "NotoSansCJKkr-Regular.otf"},
         FontWeight::Regular,
         "NotoSansCJKsc-Regular.otf"},
        {"serif and non-CJK fonts are no candidates",
         {"NotoSerifCJK-Regular.ttc", "DejaVuSans.ttf", "NotoSansCJK-Regular.txt"},
         FontWeight::Regular,
         nullptr},
        {"a light face beats nothing for body text",
         {"deep/er/NotoSansCJK-Light.ttc"},
         FontWeight::Regular,
         "deep/er/NotoSansCJK-Light.ttc"},
        {"a regular face is no bold face", {"NotoSansCJK-Regular.ttc"}, FontWeight::Bold, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Also deletes the root itself, which Add creates again. The search list does not change
        // between cases, so FindSystemFont has to read the folders anew on each call.
        fs::remove_all(m_root);
        for (const char* file : c.files) Add(file);
        const auto found = m_locator.FindSystemFont(c.weight);
        if (c.expected) {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, m_root / c.expected);
        } else {
            // The streamed value is evaluated only when the check fails, which is when found holds
            // a path.
            EXPECT_FALSE(found.has_value()) << *found;
        }
    }
}

TEST_F(FontFolder, EarlierFoldersWinBetweenEqualNames) {
    const fs::path second = m_root / "second";
    const fs::path first = m_root / "first";
    Add("second/NotoSansCJK-Regular.ttc");
    Add("first/NotoSansCJK-Regular.ttc");
    // "second" is listed before "first", against alphabetical order, so the order of the list must
    // decide. The folder that does not exist is passed over.
    m_locator.SetSearchDirectories({m_root / "missing", second, first});
    EXPECT_EQ(m_locator.FindSystemFont(FontWeight::Regular), second / "NotoSansCJK-Regular.ttc");
}

TEST_F(FontFolder, OverridesThenEnvironmentThenSystemAndBoldFallsBackToRegular) {
    const fs::path systemRegular = Add("NotoSansCJK-Regular.ttc");
    const fs::path systemBold = Add("NotoSansCJK-Bold.ttc");
    ScopedEnv regularEnv("POPFOLD_FONT", "/env/regular.ttf");
    ScopedEnv boldEnv("POPFOLD_FONT_BOLD", "/env/bold.ttf");
    // The call without a weight sets both weights, so the bold override has to follow it or be
    // overwritten.
    m_locator.SetOverride("/set/both.ttf");
    m_locator.SetOverride(FontWeight::Bold, "/set/bold.ttf");

    // Flattens each candidate to "origin:path", so one comparison covers source, path and order.
    const auto names = [](const std::vector<Engine::FontCandidate>& list) {
        std::vector<std::string> out;
        for (const auto& c : list) out.push_back(c.origin + ":" + c.path.string());
        return out;
    };
    EXPECT_EQ(names(m_locator.Candidates(FontWeight::Regular)),
              (std::vector<std::string>{"override:/set/both.ttf", "POPFOLD_FONT:/env/regular.ttf",
                                        "system:" + systemRegular.string()}));
    // Bold lists its own three sources first and then the whole regular list. Candidates includes
    // paths that do not exist; only Locate skips them.
    EXPECT_EQ(
        names(m_locator.Candidates(FontWeight::Bold)),
        (std::vector<std::string>{"override:/set/bold.ttf", "POPFOLD_FONT_BOLD:/env/bold.ttf",
                                  "system:" + systemBold.string(), "override:/set/both.ttf",
                                  "POPFOLD_FONT:/env/regular.ttf", "system:" + systemRegular.string()}));
    // None of the named files exists, so the system fonts are what is found.
    EXPECT_EQ(m_locator.Locate(FontWeight::Regular), systemRegular);
    EXPECT_EQ(m_locator.Locate(FontWeight::Bold), systemBold);

    const fs::path named = Add("mine/Custom.ttf");
    m_locator.SetOverride(named);
    EXPECT_EQ(m_locator.Locate(FontWeight::Regular), named);
    EXPECT_EQ(m_locator.Locate(FontWeight::Bold), named) << "one path overrides both weights";
    // The existing file is still the override for Regular, but that entry comes fourth in the bold
    // list. The system bold font comes third and wins.
    m_locator.SetOverride(FontWeight::Bold, "/set/bold.ttf");
    EXPECT_EQ(m_locator.Locate(FontWeight::Bold), systemBold)
        << "a missing bold override keeps the bold face";
    m_locator.ClearOverrides();
    EXPECT_FALSE(m_locator.Override(FontWeight::Regular).has_value());
    EXPECT_EQ(m_locator.Candidates(FontWeight::Regular).front().origin, "POPFOLD_FONT");
}

TEST_F(FontFolder, BoldUsesTheRegularFontWhenNoBoldExists) {
    const fs::path regular = Add("NotoSansCJKsc-Regular.otf");
    EXPECT_EQ(m_locator.Locate(FontWeight::Bold), regular);
    // With the only file gone the regular fallback is empty too, and the earlier answer must not
    // be remembered.
    fs::remove(regular);
    EXPECT_FALSE(m_locator.Locate(FontWeight::Bold).has_value());
}

TEST_F(FontFolder, EveryChangeBumpsTheRevision) {
    auto last = m_locator.Revision();
    // Stores the revision it has just seen, so each check covers only the change made since the
    // previous one.
    const auto changed = [&] {
        const bool bumped = m_locator.Revision() != last;
        last = m_locator.Revision();
        return bumped;
    };
    m_locator.SetOverride("/a.ttf");
    EXPECT_TRUE(changed());
    m_locator.SetOverride(FontWeight::Bold, "/b.ttf");
    EXPECT_TRUE(changed());
    m_locator.ClearOverrides();
    EXPECT_TRUE(changed());
    m_locator.SetSearchDirectories({});
    EXPECT_TRUE(changed());
}

}  // namespace
