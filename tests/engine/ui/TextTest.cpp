/*
 * Checks that a text element turns its string into textured quads that are sharp at screen
 * resolution and placed by alignment, wrapping and effects. A test sets the text's properties and
 * then asks for its mesh or lines, which must reflect the latest settings; no frame is needed in
 * between. Quads are in canvas units and textures in screen pixels, so the canvas scale links the
 * two. Glyph sizes depend on the installed font, so checks on them use bounds or compare against
 * the texture.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/TextRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestSupport.h"

namespace {

using namespace Engine;
using UiTest::UiFixture;

// Pixels are four bytes each with alpha last, so the walk starts at 3 and counts those more than
// half opaque.
int InkCount(const Texture& t) {
    int n = 0;
    for (std::size_t i = 3; i < t.Pixels().size(); i += 4) n += t.Pixels()[i] > 128;
    return n;
}

// Uses the machine's CJK font, a declared dependency, like the text renderer's own tests.
class TextTest : public UiFixture {
protected:
    // A fatal failure here skips the test body, so a missing font shows as one clear error.
    void SetUp() override { ASSERT_TRUE(TextRenderer::Get().HasFont(FontWeight::Regular)); }
    Text& Make(glm::vec2 size) {
        auto& rect = Element("label", Root(), size);
        return rect.GetGameObject().AddComponent<Text>();
    }
    // Corners 0 and 2 are opposite, lower left and upper right, so their difference is the size.
    static glm::vec2 QuadSize(const UiQuad& q) {
        return glm::vec2(q.corners[2].position - q.corners[0].position);
    }
};

TEST_F(TextTest, LabelIsAQuadOfItsRenderedTextureAtScreenResolution) {
    // Half the 1080 x 1920 reference size, so a font size of 48 is 24 pixels on screen.
    Screen::Get().SetSize(540, 960);  // canvas scale 0.5
    auto& text = Make({600, 200});
    text.SetText(u8"关卡 12");
    text.SetFontSize(48);
    const UiMesh& mesh = text.GetMesh();
    ASSERT_EQ(mesh.QuadCount(), 1);
    // Kept as its own pointer, so the first texture can still be compared after the mesh has been
    // rebuilt for the larger screen.
    const TexturePtr tex = mesh.quads[0].texture;
    ASSERT_TRUE(tex);
    EXPECT_GT(InkCount(*tex), 50);
    EXPECT_NEAR(tex->Height(), 24 * 1.2, 24 * 0.5) << "rendered at 24 px, the size on screen";
    // One texture pixel covers 1 / 0.5 = 2 canvas units.
    EXPECT_EQ(QuadSize(mesh.quads[0]), glm::vec2(tex->Width(), tex->Height()) * 2.0f)
        << "drawn at the texture's size over the canvas scale";

    const RenderFrame& f = Gather();
    ASSERT_EQ(f.uiCount, 1u);
    EXPECT_EQ(f.ui[0].material->MainTexture(), tex);
    // Centred, texel for pixel: the texture's own size in pixels, from a whole pixel.
    const auto box = UiTest::OnScreen(f, f.ui[0].instances[0]);
    EXPECT_NEAR(box.max.x - box.min.x, tex->Width(), 1e-3f);
    EXPECT_NEAR(box.max.y - box.min.y, tex->Height(), 1e-3f);
    // Starting on a whole pixel can shift the quad by up to half a pixel from the true centre,
    // hence the tolerance of 0.51.
    EXPECT_NEAR((box.min.x + box.max.x) * 0.5f, 270, 0.51f);
    EXPECT_NEAR((box.min.y + box.max.y) * 0.5f, 480, 0.51f);
    EXPECT_NEAR(box.min.x, std::round(box.min.x), 1e-3f);
    EXPECT_NEAR(box.min.y, std::round(box.min.y), 1e-3f);

    // A bigger screen renders a new, bigger texture.
    Screen::Get().SetSize(1080, 1920);
    const UiMesh& sharper = text.GetMesh();
    // The scale doubles, but line heights are rounded and font-dependent, so the check asks only
    // for more than one and a half times the height.
    EXPECT_GT(sharper.quads[0].texture->Height(), tex->Height() * 3 / 2);
}

TEST_F(TextTest, AlignmentPlacesTheTextInItsRect) {
    auto& text = Make({400, 200});
    text.SetText("Level");
    text.SetFontSize(40);
    struct Case {
        Alignment alignment;
        glm::vec2 edge;  // which rect edges the quad touches: -1 min, 1 max, 0 centred
    } cases[] = {{Alignment::UpperLeft, {-1, 1}},
                 {Alignment::MiddleCenter, {0, 0}},
                 {Alignment::LowerRight, {1, -1}},
                 {Alignment::MiddleRight, {1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        text.SetAlignment(c.alignment);
        const UiQuad& q = text.GetMesh().quads[0];
        const glm::vec2 min(q.corners[0].position), max(q.corners[2].position);
        for (int axis = 0; axis < 2; ++axis) {
            // The rect is 400 x 200 about its centre, so its edges are at 200 horizontally and 100
            // vertically.
            const float half = axis ? 100.0f : 200.0f;
            if (c.edge[axis] < 0) {
                EXPECT_NEAR(min[axis], -half, 1e-3f);
            } else if (c.edge[axis] > 0) {
                EXPECT_NEAR(max[axis], half, 1e-3f);
            } else {
                EXPECT_NEAR(min[axis] + max[axis], 0, 1e-3f);
            }
        }
    }
}

// The three texts cover the three ways a line can end: between characters where there are no
// spaces, at a space, and at an explicit newline.
TEST_F(TextTest, WrapsToTheRectWidthAndAlignsEachLine) {
    auto& text = Make({260, 400});
    text.SetFontSize(40);
    text.SetText(u8"消除所有的泡泡就能过关啦");
    ASSERT_GE(text.Lines().size(), 2u);
    std::string joined;
    for (const auto& line : text.Lines()) joined += line;
    // The cast makes the UTF-8 literal comparable with a std::string. Joining the lines must give
    // the input back, so no character may be split or dropped at a break.
    EXPECT_EQ(joined, reinterpret_cast<const char*>(u8"消除所有的泡泡就能过关啦")) << "nothing lost or added";
    for (const UiQuad& q : text.GetMesh().quads) {
        EXPECT_LE(QuadSize(q).x, 260.0f);
        EXPECT_NEAR(q.corners[0].position.x + q.corners[2].position.x, 0, 1e-3f) << "each line centred";
    }

    text.SetText("pop every bubble to clear the level");
    for (const auto& line : text.Lines()) {
        // The space at a break belongs to neither line; kept, it would widen the line and pull it
        // off centre.
        EXPECT_EQ(line.front() != ' ' && line.back() != ' ', true) << '"' << line << '"';
        EXPECT_LE(TextRenderer::Get().Measure(line, 40).x, 260) << line;
    }
    EXPECT_GE(text.Lines().size(), 3u);

    text.SetText("first\nsecond");
    text.SetWrap(false);
    // With wrapping off, newlines still start a new line.
    EXPECT_EQ(text.Lines(), (std::vector<std::string>{"first", "second"}));
    const UiMesh& mesh = text.GetMesh();
    ASSERT_EQ(mesh.QuadCount(), 2);
    // The y axis points up, so the first line has the larger y.
    EXPECT_GT(mesh.quads[0].corners[0].position.y, mesh.quads[1].corners[0].position.y) << "top to bottom";
}

TEST_F(TextTest, ShadowAndOutlineDrawBehindTheText) {
    auto& text = Make({400, 100});
    text.SetText("12");
    text.SetColor({1, 1, 1, 0.5f});
    text.SetShadow({0, 0, 0, 0.8f}, {3, -3});
    text.SetOutline({0.2f, 0.1f, 0, 1}, 2);
    const UiMesh& mesh = text.GetMesh();
    ASSERT_EQ(mesh.QuadCount(), 3);
    // Quads are drawn in list order, so the face comes last to lie on top.
    const UiQuad &shadow = mesh.quads[0], &outline = mesh.quads[1], &face = mesh.quads[2];
    EXPECT_EQ(shadow.texture, face.texture);
    // The shadow reuses the face's texture at an offset, but the outline needs a texture of its
    // own, 2 wider on each side: its corner is 2 lower and further left, and its size 4 larger.
    EXPECT_NE(outline.texture, face.texture);
    EXPECT_EQ(shadow.corners[0].position - face.corners[0].position, glm::vec3(3, -3, 0));
    EXPECT_EQ(face.corners[0].position - outline.corners[0].position, glm::vec3(2, 2, 0));
    EXPECT_EQ(QuadSize(outline), QuadSize(face) + glm::vec2(4));
    // The text's alpha multiplies both effects: 0.8 * 0.5 = 0.4 for the shadow and 1 * 0.5 = 0.5
    // for the outline.
    EXPECT_FLOAT_EQ(shadow.corners[0].color.a, 0.4f) << "the shadow fades with the text";
    EXPECT_FLOAT_EQ(outline.corners[0].color.a, 0.5f);

    text.ClearOutline();
    text.ClearShadow();
    EXPECT_EQ(text.GetMesh().QuadCount(), 1);
    // Empty text makes no quad at all, so code that reads the first quad has to check the count.
    text.SetText("");
    EXPECT_EQ(text.GetMesh().QuadCount(), 0);
}

}  // namespace
