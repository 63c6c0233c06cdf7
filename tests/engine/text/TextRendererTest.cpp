/*
 * Renders text with the machine's installed CJK fonts and checks the resulting textures by size,
 * alpha coverage and identity. The fixture keeps the font environment variables out of the way and
 * requires both weights before a test body runs. Many tests compare two renders with each other,
 * so they do not depend on exact glyph shapes. Comparing the returned pointers shows whether a
 * texture came from the cache, and Measure is held to the size that Render produces. The later
 * tests change the font settings and expect a fallback, a log entry or an empty texture.
 */
#include "engine/text/TextRenderer.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include "support/ScopedEnv.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace {

namespace fs = std::filesystem;
using Engine::FontWeight;
using Engine::LogLevel;
using Engine::TextRenderer;
using Engine::Texture;

// Pixels are four bytes with alpha last, so the loop starts at 3 and steps by 4. Only alpha above
// the threshold counts, which leaves out the faint edge pixels.
int InkCount(const Texture& t, int threshold = 128) {
    int count = 0;
    for (std::size_t i = 3; i < t.Pixels().size(); i += 4) count += t.Pixels()[i] > threshold ? 1 : 0;
    return count;
}

// Mean row of the inked pixels, 0 = bottom row.
double MeanInkRow(const Texture& t) {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < t.Height(); ++y) {
        for (int x = 0; x < t.Width(); ++x) {
            // The cast comes before the multiplication, so the index is computed in size_t and not
            // in int.
            if (t.Pixels()[(static_cast<std::size_t>(y) * t.Width() + x) * 4 + 3] > 128) {
                sum += y;
                ++count;
            }
        }
    }
    // -1 stands for no ink, since 0 is a real row.
    return count ? sum / count : -1;
}

bool IsEmptyTexture(const Texture& t) {
    return t.Width() == 1 && t.Height() == 1 && t.Pixels()[3] == 0;
}

using TestSupport::ScopedEnv;

// Renders with the machine's real CJK font. Its absence is a broken install (the font is a
// declared dependency), so it fails here rather than skipping.
class TextRendererTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests need not check for a
    // font again.
    void SetUp() override {
        ASSERT_TRUE(m_text.HasFont(FontWeight::Regular) && m_text.HasFont(FontWeight::Bold))
            << "No CJK font found; install fonts-noto-cjk (scripts/packages.txt)";
    }

    fs::path TempPath(const std::string& name) {
        return fs::temp_directory_path() / ("popfold-text-" + std::to_string(::getpid()) + "-" + name);
    }

    // Both stand before m_text, so the variables are already out of the way when the renderer is
    // constructed and stay so until it is destroyed.
    ScopedEnv m_noRegular{"POPFOLD_FONT", nullptr};
    ScopedEnv m_noBold{"POPFOLD_FONT_BOLD", nullptr};
    TextRenderer m_text;
};

TEST_F(TextRendererTest, CollectionsOpenTheSimplifiedChineseFace) {
    for (FontWeight weight : {FontWeight::Regular, FontWeight::Bold}) {
        const auto face = m_text.Face(weight);
        ASSERT_TRUE(face.has_value());
        // Only a collection file holds several faces to choose from. A font installed as a
        // single-face file has no such index to check.
        if (face->path.extension() == ".ttc") {
            EXPECT_EQ(face->family, "Noto Sans CJK SC");
            EXPECT_GT(face->index, 0) << "face 0 of the Noto collection is the Japanese one";
        }
    }
}

TEST_F(TextRendererTest, ChineseTextHasWhiteAntialiasedGlyphs) {
    // Each string has four visible glyphs, hence the factor 4 in the ink check: at least 600
    // pixels are expected.
    for (const char* text : {"关卡 12", "金币不足"}) {
        SCOPED_TRACE(text);
        const auto t = m_text.Render(text, 48);
        ASSERT_TRUE(t);
        EXPECT_GE(t->Height(), 48);
        // Each of these glyphs covers hundreds of pixels at 48 px; boxes for missing glyphs
        // are only outlines.
        EXPECT_GT(InkCount(*t), 150 * 4);
        bool partial = false;
        bool allWhite = true;
        // One pixel per step. White is required even where alpha is 0, so that filtering between
        // neighbouring pixels brings in no dark fringe. One partly covered pixel is enough for
        // antialiasing.
        for (std::size_t i = 0; i < t->Pixels().size(); i += 4) {
            const auto a = t->Pixels()[i + 3];
            partial |= a > 0 && a < 255;
            allWhite &= t->Pixels()[i] == 255 && t->Pixels()[i + 1] == 255 && t->Pixels()[i + 2] == 255;
        }
        EXPECT_TRUE(partial) << "edges keep their coverage";
        EXPECT_TRUE(allWhite) << "colour is the UI's job";
        EXPECT_FALSE(t->Mipmaps());
    }
}

TEST_F(TextRendererTest, RowsRunBottomToTop) {
    // The underscore sits low in the line and the caret high. Both textures have the full line
    // height, so their mean rows can be compared with the middle; a flipped image would swap the
    // two results.
    const auto low = m_text.Render("_", 64);
    const auto high = m_text.Render("^", 64);
    ASSERT_EQ(low->Height(), high->Height());
    EXPECT_LT(MeanInkRow(*low), low->Height() / 2.0);
    EXPECT_GT(MeanInkRow(*high), high->Height() / 2.0);
}

TEST_F(TextRendererTest, WidthGrowsWithTheTextAndMeasureMatchesRender) {
    int previous = 0;
    // Each string extends the one before it, so the width has to grow at every step.
    for (const char* text : {"金", "金币", "金币不足", "金币不足 12"}) {
        SCOPED_TRACE(text);
        const auto t = m_text.Render(text, 32);
        EXPECT_GT(t->Width(), previous);
        previous = t->Width();
        EXPECT_EQ(m_text.Measure(text, 32), glm::ivec2(t->Width(), t->Height()));
        EXPECT_EQ(m_text.Measure(text, 32, FontWeight::Bold, 0, 3),
                  glm::ivec2(m_text.Render(text, 32, FontWeight::Bold, 0, 3)->Width(),
                             m_text.Render(text, 32, FontWeight::Bold, 0, 3)->Height()));
    }
    EXPECT_GT(m_text.Measure("金币", 64).x, m_text.Measure("金币", 32).x);
}

TEST_F(TextRendererTest, BoldHasHeavierStrokes) {
    const auto regular = m_text.Render("金币不足", 48, FontWeight::Regular);
    const auto bold = m_text.Render("金币不足", 48, FontWeight::Bold);
    // Compares pointers: the weight is part of the request, so the two must not share a cache
    // entry.
    EXPECT_NE(regular, bold);
    // Bold must have over a tenth more ink. Multiplying before dividing keeps the integer
    // arithmetic exact enough: 1000 pixels give a limit of 1100.
    EXPECT_GT(InkCount(*bold), InkCount(*regular) * 11 / 10);
}

TEST_F(TextRendererTest, WrappingBreaksLinesWithinTheWidth) {
    const std::string text = "金币不足金币不足金币不足";
    const auto line = m_text.Render(text, 32);
    const int lineHeight = m_text.LineHeight(32);
    ASSERT_GT(lineHeight, 0);
    struct Case {
        const char* what;
        std::string text;
        int wrap;
    };
    // A third of the one-line width forces the twelve characters onto several lines, although
    // there is no space to break at. A wrap of 0 sets no limit, and the explicit line break still
    // applies.
    const Case cases[] = {
        {"Chinese without spaces", text, line->Width() / 3},
        {"words", "Not enough coins to buy this", line->Width() / 3},
        {"an explicit line break", "金币\n不足", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto t = m_text.Render(c.text, 32, FontWeight::Regular, c.wrap);
        if (c.wrap > 0) {
            EXPECT_LE(t->Width(), c.wrap);
        }
        EXPECT_GE(t->Height(), 2 * lineHeight);
        EXPECT_GT(InkCount(*t), 0);
        EXPECT_EQ(m_text.Measure(c.text, 32, FontWeight::Regular, c.wrap),
                  glm::ivec2(t->Width(), t->Height()));
    }
    // A width wider than the text leaves it on one line.
    EXPECT_EQ(m_text.Render(text, 32, FontWeight::Regular, line->Width() + 50)->Height(), line->Height());
}

TEST_F(TextRendererTest, OutlineIsAStrokeAroundTheGlyphs) {
    const auto plain = m_text.Render("关卡 12", 48, FontWeight::Bold);
    const auto outline = m_text.Render("关卡 12", 48, FontWeight::Bold, 0, 3);
    EXPECT_NE(plain, outline);
    // An outline of 3 px adds 3 on the left and 3 on the right, 6 in all, and the same vertically.
    // Plain text laid over its outline therefore has to be inset by 3 px.
    EXPECT_EQ(outline->Width(), plain->Width() + 6) << "outlinePx more on every side";
    EXPECT_EQ(outline->Height(), plain->Height() + 6);
    EXPECT_GT(InkCount(*outline), 0);
}

TEST_F(TextRendererTest, SameRequestGivesTheCachedTextureAndAnyDifferenceANewOne) {
    const auto first = m_text.Render("关卡 12", 32);
    EXPECT_EQ(m_text.Render("关卡 12", 32), first);
    // Negative wrap and outline values are treated as 0 before the cache is searched, so they find
    // the entry made with the defaults.
    EXPECT_EQ(m_text.Render("关卡 12", 32, FontWeight::Regular, -5, -1), first) << "negative means none";
    // Each request differs from the first in just one argument. The first texture is still held,
    // so a new one cannot reuse its address and look equal.
    const std::shared_ptr<Texture> others[] = {
        m_text.Render("关卡 13", 32),
        m_text.Render("关卡 12", 33),
        m_text.Render("关卡 12", 32, FontWeight::Bold),
        m_text.Render("关卡 12", 32, FontWeight::Regular, 40),
        m_text.Render("关卡 12", 32, FontWeight::Regular, 0, 2),
    };
    for (const auto& other : others) EXPECT_NE(other, first);
}

TEST_F(TextRendererTest, CacheDropsTheLeastRecentlyUsed) {
    // The cache goes through these states: 金 and 币 fill it, asking for 金 again makes 币 the oldest,
    // and 不 then evicts 币. Rendering 币 once more evicts 不, because 金 was used in between.
    m_text.SetCacheLimit(2);
    const auto a = m_text.Render("金", 32);
    const auto b = m_text.Render("币", 32);
    EXPECT_EQ(m_text.Render("金", 32), a);  // a is now the most recent
    m_text.Render("不", 32);                // pushes b out
    EXPECT_EQ(m_text.CachedCount(), 2u);
    EXPECT_EQ(m_text.Render("金", 32), a);
    // b still owns the evicted texture, so a different pointer proves that the text was rendered
    // again.
    EXPECT_NE(m_text.Render("币", 32), b);
    EXPECT_EQ(b->Width(), m_text.Render("币", 32)->Width())
        << "an evicted texture stays valid for its holders";

    m_text.ClearCache();
    EXPECT_EQ(m_text.CachedCount(), 0u);
    EXPECT_NE(m_text.Render("金", 32), a);
}

TEST_F(TextRendererTest, EmptyOrBrokenInputGivesATextureAndNoCrash) {
    struct Case {
        const char* what;
        std::string text;
        int size;
        bool empty;
    };
    // A size of zero or less gives the empty texture, while malformed UTF-8 must still draw
    // something. The truncated case takes 4 of the 6 bytes of 金币: all 3 of 金 and the first of 币.
    // Its texture has to be wider than 金 alone, so the broken tail takes up room too.
    const Case cases[] = {
        {"empty string", "", 32, true},
        {"zero size", "金币", 0, true},
        {"negative size", "金币", -4, true},
        {"stray continuation bytes", "\x80\x80", 32, false},
        {"truncated sequence", std::string("金币").substr(0, 4), 32, false},
        {"invalid lead bytes", "\xff\xfe 12", 32, false},
        {"overlong slash", "\xc0\xaf", 32, false},
        {"encoded surrogate", "\xed\xa0\x80", 32, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto t = m_text.Render(c.text, c.size);
        ASSERT_TRUE(t);
        EXPECT_EQ(IsEmptyTexture(*t), c.empty);
        if (c.empty) {
            EXPECT_EQ(m_text.Measure(c.text, c.size), glm::ivec2(0, 0));
        }
    }
    // The valid part of a broken string still draws.
    EXPECT_GT(m_text.Render(std::string("金币").substr(0, 4), 32)->Width(), m_text.Render("金", 32)->Width());
}

TEST_F(TextRendererTest, ControlCharactersNeverDrawBoxes) {
    // The CJK fonts have no glyphs for these; drawn as is they come out as boxes or extra width.
    struct Case {
        std::string text;
        std::string drawnLike;
    };
    // A carriage return, alone or before a newline, counts as one line break, a tab as one space,
    // and other control characters vanish. Trailing line breaks are dropped but a leading one is
    // kept, as the last pair shows.
    const Case cases[] = {
        {"金\r\n币", "金\n币"}, {"金\r币", "金\n币"},     {"金\t币", "金 币"},
        {"金币\n", "金币"},     {"金\x01\x7f币", "金币"}, {"\n金币\n\n", "\n金币"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        const auto t = m_text.Render(c.text, 32);
        const auto expected = m_text.Render(c.drawnLike, 32);
        EXPECT_EQ(glm::ivec2(t->Width(), t->Height()), glm::ivec2(expected->Width(), expected->Height()));
        // Equal sizes alone would not rule out a box drawn inside the same area, so the pixels are
        // compared as well.
        EXPECT_EQ(t->Pixels(), expected->Pixels());
        EXPECT_EQ(m_text.Measure(c.text, 32), m_text.Measure(c.drawnLike, 32));
    }
    // Created after the loop above, so it counts only what the blank strings log.
    Engine::LogCapture log;
    for (const char* blank : {"\n", "\n\r\n", "\x01"}) EXPECT_TRUE(IsEmptyTexture(*m_text.Render(blank, 32)));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "blank text is no error";
}

TEST_F(TextRendererTest, UnusableOverrideFallsBackToTheSystemFont) {
    const fs::path garbage = TempPath("garbage.ttf");
    std::ofstream(garbage) << "this is not a font";
    const auto before = m_text.Render("金币不足", 32);
    struct Case {
        const char* what;
        fs::path path;
        const char* message;
    };
    // The first path fails because no file is there. The second file exists and so passes the
    // search, and fails only when it is opened as a font. Both end in a warning, and the system
    // font is used.
    const Case cases[] = {
        {"missing file", "/no/such/folder/Font.ttf", "Font not found: /no/such/folder/Font.ttf"},
        {"not a font", garbage, "Font could not be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::LogCapture log;
        m_text.Fonts().SetOverride(c.path);
        const auto t = m_text.Render("金币不足", 32);
        EXPECT_NE(t, before) << "a new font setting drops the cache";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.message));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.path.string()));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // The same width and ink as before the override show that the system font drew the text.
        EXPECT_EQ(t->Width(), before->Width());
        EXPECT_EQ(InkCount(*t), InkCount(*before));
    }
    fs::remove(garbage);
}

TEST_F(TextRendererTest, NoFontAnywhereReportsTheFoldersOnceAndDrawsNothing) {
    const fs::path emptyDir = TempPath("no-fonts");
    fs::create_directories(emptyDir);
    Engine::LogCapture log;
    m_text.Fonts().SetOverride("/no/such/Font.ttf");
    m_text.Fonts().SetSearchDirectories({emptyDir, "/no/such/dir"});
    // The changing size asks for something new on each pass, so the font lookup fails again and
    // again. The error must still be logged only once for Regular and once for Bold.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(IsEmptyTexture(*m_text.Render("金币不足", 32 + i)));
        EXPECT_TRUE(IsEmptyTexture(*m_text.Render("关卡 12", 32, FontWeight::Bold, 100, 2)));
        EXPECT_EQ(m_text.Measure("金币不足", 32), glm::ivec2(0, 0));
    }
    EXPECT_EQ(m_text.LineHeight(32), 0);
    EXPECT_FALSE(m_text.HasFont(FontWeight::Regular));
    EXPECT_TRUE(log.Contains(LogLevel::Error, emptyDir.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/no/such/dir"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << "one per weight";

    // Fixing the setting brings the text back.
    m_text.Fonts().ClearOverrides();
    // The failed lookup must not stick: after the search folders change, the renderer has to look
    // for a font again.
    m_text.Fonts().SetSearchDirectories(Engine::FontLocator::DefaultSearchDirectories());
    EXPECT_GT(InkCount(*m_text.Render("金币不足", 32)), 0);
    fs::remove_all(emptyDir);
}

TEST_F(TextRendererTest, EnvironmentNamesTheFont) {
    const auto regularFile = m_text.Fonts().FindSystemFont(FontWeight::Regular);
    const auto boldFile = m_text.Fonts().FindSystemFont(FontWeight::Bold);
    ASSERT_TRUE(regularFile && boldFile);
    // The bold file named for regular text: its glyphs come out heavier.
    ScopedEnv env("POPFOLD_FONT", boldFile->c_str());
    TextRenderer fromEnv;
    EXPECT_EQ(fromEnv.Face(FontWeight::Regular)->path, *boldFile);
    // m_text finds the same bold file through its system search, so equal ink shows that the
    // variable really changed the face used for drawing and not only the reported path.
    EXPECT_EQ(InkCount(*fromEnv.Render("金币不足", 48)),
              InkCount(*m_text.Render("金币不足", 48, FontWeight::Bold)));
}

TEST(TextRendererModuleTest, RenderersShareTheLibraryAndOutliveEachOther) {
    Engine::Runtime rt;
    auto& module = rt.Module<TextRenderer>();
    EXPECT_EQ(&TextRenderer::Get(), &module);
    {
        // Lives only to the end of this block, so its destructor runs while the module is still in
        // use.
        auto other = std::make_unique<TextRenderer>();
        EXPECT_GT(InkCount(*other->Render("金币", 40)), 0);
    }
    // The other renderer's quit must not shut the library down under this one: a new size opens
    // a new font.
    EXPECT_GT(InkCount(*module.Render("金币", 41)), 0);
}

}  // namespace
