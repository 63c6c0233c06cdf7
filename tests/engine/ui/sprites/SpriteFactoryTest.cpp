#include "engine/ui/sprites/SpriteFactory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/PngWriter.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace {

namespace fs = std::filesystem;
using Engine::SpriteFactory;
using Engine::SpriteId;
using Engine::SpriteInfo;
using Engine::Texture;

std::string Label(SpriteId id, int size) {
    return std::string(SpriteFactory::Name(id)) + "@" + std::to_string(size);
}

glm::ivec4 Texel(const Texture& t, int x, int y) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.Width()) + static_cast<std::size_t>(x)) * 4;
    const auto& p = t.Pixels();
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

bool Near(glm::ivec4 a, glm::ivec4 b, int tolerance) {
    const glm::ivec4 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance && d.w <= tolerance;
}

// A folder under the system temp dir, removed afterwards unless POPFOLD_KEEP_SPRITES is set.
class SpriteFolder {
public:
    SpriteFolder() : m_path(fs::temp_directory_path() / ("popfold-sprites-" + std::to_string(::getpid()))) {
        fs::create_directories(m_path);
    }
    ~SpriteFolder() {
        if (!std::getenv("POPFOLD_KEEP_SPRITES")) fs::remove_all(m_path);
    }
    SpriteFolder(const SpriteFolder&) = delete;
    SpriteFolder& operator=(const SpriteFolder&) = delete;
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// Sprites are slow to build in debug builds; the tests below look at the same ones, so they
// share one factory's cache.
SpriteFactory& Built() {
    static SpriteFactory factory;
    return factory;
}

class SpriteFactoryTest : public testing::TestWithParam<int> {};

// Every sprite, at small and large sizes, is a square texture of the asked size with both
// opaque and clear pixels: a shape, not a blank or a filled square.
TEST_P(SpriteFactoryTest, EverySpriteHasAShape) {
    const int size = GetParam();
    for (SpriteId id : SpriteFactory::All()) {
        const SpriteInfo info = Built().Get(id, size);
        ASSERT_NE(info.texture, nullptr) << Label(id, size);
        const Texture& t = *info.texture;
        EXPECT_EQ(t.Width(), size) << Label(id, size);
        EXPECT_EQ(t.Height(), size) << Label(id, size);
        EXPECT_NE(t.Name().find(SpriteFactory::Name(id)), std::string::npos);
        int opaque = 0, clear = 0;
        for (std::size_t i = 3; i < t.Pixels().size(); i += 4) {
            opaque += t.Pixels()[i] == 255;
            clear += t.Pixels()[i] == 0;
        }
        EXPECT_GT(opaque, 0) << Label(id, size);
        EXPECT_GT(clear, 0) << Label(id, size);
        if (!SpriteFactory::IsSliced(id)) {
            EXPECT_EQ(info.border, glm::vec4(0.0f)) << Label(id, size);
        }
    }
}

// Tinted sprites are neutral where they are solid, so the UI's colour comes through as given;
// the gems carry their own colour.
TEST_P(SpriteFactoryTest, TintedSpritesAreNeutralAndGemsAreColoured) {
    const int size = GetParam();
    for (SpriteId id : SpriteFactory::All()) {
        const auto t = Built().Get(id, size).texture;
        int warm = 0, cool = 0, tinted = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const glm::ivec4 p = Texel(*t, x, y);
                if (p.a < 250) continue;
                if (std::abs(p.r - p.g) > 2 || std::abs(p.g - p.b) > 2) ++tinted;
                warm += p.r > p.b + 60;
                cool += p.b > p.r + 60;
            }
        }
        if (SpriteFactory::IsTinted(id)) {
            EXPECT_EQ(tinted, 0) << Label(id, size);
        }
        if (id == SpriteId::GemGold) {
            EXPECT_GT(warm, size * size / 8) << Label(id, size);
        }
        if (id == SpriteId::GemCyan) {
            EXPECT_GT(cool, size * size / 8) << Label(id, size);
        }
    }
}

// Nine-slice draws the middle rows and columns stretched, so everything between the borders
// must be uniform: the corners (radius, bottom edge, shadow) lie wholly inside the border.
TEST_P(SpriteFactoryTest, SlicedBordersHoldTheCorners) {
    const int size = GetParam();
    for (SpriteId id : SpriteFactory::All()) {
        if (!SpriteFactory::IsSliced(id)) continue;
        const SpriteInfo info = Built().Get(id, size);
        const Texture& t = *info.texture;
        const glm::ivec4 b(info.border);
        EXPECT_EQ(glm::vec4(b), info.border) << Label(id, size) << " borders are whole pixels";
        ASSERT_GT(b.x, 0) << Label(id, size);
        ASSERT_GT(b.y, 0) << Label(id, size);
        ASSERT_GT(b.z, 0) << Label(id, size);
        ASSERT_GT(b.w, 0) << Label(id, size);
        ASSERT_LT(b.x + b.z, t.Width()) << Label(id, size);
        ASSERT_LT(b.y + b.w, t.Height()) << Label(id, size);
        // Across the middle columns nothing changes. Up the middle rows the shape does not
        // change either; the shading may follow its vertical gradient, but without a step.
        const int midX = b.x, midY = b.y;
        int mismatches = 0;
        for (int y = 0; y < t.Height(); ++y) {
            for (int x = b.x; x < t.Width() - b.z; ++x)
                mismatches += !Near(Texel(t, x, y), Texel(t, midX, y), 1);
        }
        for (int x = 0; x < t.Width(); ++x) {
            for (int y = b.y; y < t.Height() - b.w; ++y) {
                mismatches += std::abs(Texel(t, x, y).a - Texel(t, x, midY).a) > 1;
                if (y > b.y) mismatches += !Near(Texel(t, x, y), Texel(t, x, y - 1), 2);
            }
        }
        EXPECT_EQ(mismatches, 0) << Label(id, size);
        // And the border is not just the whole texture: the middle shows solid body.
        EXPECT_EQ(Texel(t, midX, t.Height() / 2).a, 255) << Label(id, size);
        // The corner itself is clear (it is round).
        EXPECT_LT(Texel(t, b.x / 4, t.Height() - 1 - b.w / 4).a, 128) << Label(id, size);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SpriteFactoryTest, testing::Values(24, 96));

TEST(SpriteFactoryCacheTest, SameIdAndSizeShareOneTexture) {
    SpriteFactory factory;
    const SpriteInfo a = factory.Get(SpriteId::Button, 64);
    const SpriteInfo b = factory.Get(SpriteId::Button, 64);
    EXPECT_EQ(a.texture.get(), b.texture.get());
    EXPECT_EQ(a.border, b.border);
    EXPECT_NE(factory.Get(SpriteId::Button, 65).texture.get(), a.texture.get());
    EXPECT_NE(factory.Get(SpriteId::Pill, 64).texture.get(), a.texture.get());
    EXPECT_EQ(factory.Size(), 3u);
    EXPECT_NE(SpriteFactory::Build(SpriteId::Button, 64).texture.get(), a.texture.get());
    factory.Clear();
    EXPECT_NE(factory.Get(SpriteId::Button, 64).texture.get(), a.texture.get());
}

TEST(SpriteFactoryCacheTest, SizesOutsideTheRangeAreClampedWithAWarning) {
    SpriteFactory factory;
    Engine::LogCapture cap;
    const SpriteInfo tiny = factory.Get(SpriteId::Star, 2);
    ASSERT_NE(tiny.texture, nullptr);
    EXPECT_EQ(tiny.texture->Width(), SpriteFactory::kMinSize);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, "star"));
    // A clamped size shares the entry of the size it was clamped to.
    EXPECT_EQ(factory.Get(SpriteId::Star, SpriteFactory::kMinSize).texture.get(), tiny.texture.get());
}

TEST(SpriteFactoryCacheTest, SharedFactoryIsARuntimeModule) {
    Engine::Runtime rt;
    const auto a = SpriteFactory::Shared().Get(SpriteId::Check, 32).texture;
    EXPECT_EQ(rt.Module<SpriteFactory>().Get(SpriteId::Check, 32).texture.get(), a.get());
}

// Each sprite written as a PNG (rows flipped to the file's top-down order) reads back as the
// same pixels; and the contact sheet, with every sprite laid out, is written and readable.
TEST(SpriteFactoryFilesTest, SpritesAndContactSheetWriteAsPng) {
    SpriteFolder folder;
    for (SpriteId id : SpriteFactory::All()) {
        const auto t = Built().Get(id, 96).texture;
        const std::size_t row = static_cast<std::size_t>(t->Width()) * 4;
        std::vector<std::uint8_t> topDown(t->Pixels().size());
        for (int y = 0; y < t->Height(); ++y)
            std::copy_n(t->Pixels().begin() + static_cast<std::ptrdiff_t>(y * row), row,
                        topDown.begin() + static_cast<std::ptrdiff_t>((t->Height() - 1 - y) * row));
        const fs::path file = folder.Path() / (std::string(SpriteFactory::Name(id)) + ".png");
        ASSERT_TRUE(Engine::WritePng(file, t->Width(), t->Height(), topDown)) << file;
        const auto back = Texture::Load(file);
        ASSERT_NE(back, nullptr) << file;
        EXPECT_EQ(back->Pixels(), t->Pixels()) << file;
    }
    SpriteFactory factory;
    const fs::path sheet = folder.Path() / "contact_sheet.png";
    ASSERT_TRUE(factory.WriteContactSheet(sheet, 40));
    const auto back = Texture::Load(sheet);
    ASSERT_NE(back, nullptr);
    EXPECT_GT(back->Width(), 8 * 40);
    EXPECT_GT(back->Height(), 7 * 40);

    Engine::LogCapture cap;
    EXPECT_FALSE(factory.WriteContactSheet(folder.Path() / "missing" / "sheet.png"));
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "sheet.png"));
}

}  // namespace
