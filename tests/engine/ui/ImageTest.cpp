/*
 * Builds the quad mesh of an Image under different sprites, types, sizes and fills, and checks
 * where the quads lie and which part of the texture they show. Tests change the image or its rect
 * and then call GetMesh again, since the mesh has to reflect the latest state. Positions are
 * compared as the distinct edges along one axis, texture coordinates as fractions of the 64 x 32
 * atlas. Two tests go on to Gather, to see what of the mesh reaches the render frame.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <vector>

#include <algorithm>

#include "engine/ui/UiTestSupport.h"

namespace {

using namespace Engine;
using UiTest::UiFixture;

// A 64 x 32 texture.
TexturePtr Atlas() {
    // Four bytes a texel. The contents do not matter, as the tests look at geometry, texture
    // coordinates and vertex colours only.
    return std::make_shared<Texture>(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255), "atlas");
}

class ImageTest : public UiFixture {
protected:
    // With the pivot at the bottom left, mesh positions start at 0 and resizing moves just the
    // right and top edges.
    Image& Make(glm::vec2 size) {
        auto& rect = Element("image", Root(), size);
        rect.SetPivot({0, 0});
        return rect.GetGameObject().AddComponent<Image>();
    }
    // Returns the sorted, distinct quad edges along an axis, 0 for x and 1 for y. Corners 0 and 2
    // are opposite, so they give both ends of a quad. Duplicates go by exact comparison, which
    // works because neighbouring quads share the same edge value.
    static std::vector<float> Edges(const UiMesh& mesh, int axis) {
        std::vector<float> v;
        for (const UiQuad& q : mesh.quads) {
            v.push_back(q.corners[0].position[axis]);
            v.push_back(q.corners[2].position[axis]);
        }
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    }
};

TEST_F(ImageTest, SlicedCornersKeepTheirSizeAsTheRectGrows) {
    // Borders: 8 left, 4 bottom, 12 right, 6 top, from a 40 x 24 region at (16, 8) of the atlas.
    auto& image = Make({100, 50});
    image.SetSprite(Sprite(Atlas(), {16, 8, 40, 24}, {8, 4, 12, 6}));
    image.SetType(Image::Type::Sliced);
    const UiMesh* mesh = &image.GetMesh();
    ASSERT_EQ(mesh->QuadCount(), 9);
    // Fixed borders at both ends: 100 - 12 = 88 across, and 50 - 6 = 44 up.
    EXPECT_EQ(Edges(*mesh, 0), (std::vector<float>{0, 8, 88, 100}));
    EXPECT_EQ(Edges(*mesh, 1), (std::vector<float>{0, 4, 44, 50}));

    image.GetRectTransform().SetSizeDelta({300, 120});
    mesh = &image.GetMesh();
    EXPECT_EQ(Edges(*mesh, 0), (std::vector<float>{0, 8, 288, 300}));
    EXPECT_EQ(Edges(*mesh, 1), (std::vector<float>{0, 4, 114, 120}));

    // The bottom-left corner quad shows exactly the corner's texels.
    const UiQuad& corner = mesh->quads[0];
    // The region starts at texel (16, 8), and the 8 x 4 corner ends at (24, 12).
    EXPECT_FLOAT_EQ(corner.corners[0].uv.x, 16.0f / 64);
    EXPECT_FLOAT_EQ(corner.corners[0].uv.y, 8.0f / 32);
    EXPECT_FLOAT_EQ(corner.corners[2].uv.x, 24.0f / 64);
    EXPECT_FLOAT_EQ(corner.corners[2].uv.y, 12.0f / 32);
    // The top-right one ends at the region's edge.
    const UiQuad& last = mesh->quads[8];
    // The region's far corner is 16 + 40 = 56 across and 8 + 24 = 32 up, the full height of the
    // atlas.
    EXPECT_FLOAT_EQ(last.corners[2].uv.x, 56.0f / 64);
    EXPECT_FLOAT_EQ(last.corners[2].uv.y, 1.0f);

    // Too small for its borders: they shrink in proportion and the middle goes.
    image.GetRectTransform().SetSizeDelta({10, 5});
    mesh = &image.GetMesh();
    // The borders need 8 + 12 = 20 but have 10, so both are halved to 4 and 6. Vertically 4 + 6 =
    // 10 must fit in 5, which gives 2 and 3. With no middle left, just the four corner quads
    // remain.
    EXPECT_EQ(Edges(*mesh, 0), (std::vector<float>{0, 4, 10}));
    EXPECT_EQ(Edges(*mesh, 1), (std::vector<float>{0, 2, 5}));
    EXPECT_EQ(mesh->QuadCount(), 4);

    // pixelsPerUnit 2 halves the borders on screen.
    Sprite hd(Atlas(), {16, 8, 40, 24}, {8, 4, 12, 6});
    hd.pixelsPerUnit = 2;
    image.SetSprite(hd);
    image.GetRectTransform().SetSizeDelta({100, 50});
    EXPECT_EQ(Edges(image.GetMesh(), 0), (std::vector<float>{0, 4, 94, 100}));
}

TEST_F(ImageTest, SimpleImagesShowTheSpriteRegion) {
    auto& image = Make({100, 100});
    image.SetSprite(Sprite(Atlas(), {32, 0, 32, 16}));
    const UiMesh& mesh = image.GetMesh();
    ASSERT_EQ(mesh.QuadCount(), 1);
    // The region begins halfway across the atlas and covers its lower half, so u runs from 0.5 to
    // 1 and v from 0 to 0.5.
    EXPECT_EQ(mesh.quads[0].corners[0].uv, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(mesh.quads[0].corners[2].uv, glm::vec2(1.0f, 0.5f));
    EXPECT_EQ(Edges(mesh, 0), (std::vector<float>{0, 100}));

    image.SetPreserveAspect(true);  // 2:1 into a square: centred, 100 x 50
    EXPECT_EQ(Edges(image.GetMesh(), 0), (std::vector<float>{0, 100}));
    EXPECT_EQ(Edges(image.GetMesh(), 1), (std::vector<float>{25, 75}));

    image.SetNativeSize();
    // Native size is that of the sprite's region, not of the whole texture.
    EXPECT_EQ(image.GetRectTransform().Size(), glm::vec2(32, 16));
}

TEST_F(ImageTest, FillAmountCutsTheImageFromItsOrigin) {
    auto& image = Make({200, 40});
    image.SetSprite(Sprite(Atlas()));
    image.SetFillAmount(0.25f);
    const UiMesh* mesh = &image.GetMesh();
    ASSERT_EQ(mesh->QuadCount(), 1);
    // A quarter of 200 is 50, and the texture is cut at the same fraction: the picture is cropped,
    // not squeezed.
    EXPECT_EQ(Edges(*mesh, 0), (std::vector<float>{0, 50}));
    EXPECT_FLOAT_EQ(mesh->quads[0].corners[2].uv.x, 0.25f);

    image.SetFillOrigin(Image::FillOrigin::Right);
    mesh = &image.GetMesh();
    // From the right the last quarter stays, 150 to 200, and its texture starts at 0.75.
    EXPECT_EQ(Edges(*mesh, 0), (std::vector<float>{150, 200}));
    EXPECT_FLOAT_EQ(mesh->quads[0].corners[0].uv.x, 0.75f);

    // A sliced bar cut inside its right border keeps its left end whole.
    image.SetFillOrigin(Image::FillOrigin::Left);
    image.SetSprite(Sprite(Atlas(), {}, {10, 0, 10, 0}));
    image.SetType(Image::Type::Sliced);
    image.SetFillAmount(0.975f);  // to x = 195, inside the right border (190..200)
    mesh = &image.GetMesh();
    // The slices are laid out for the full 200 width first and then cut; shrinking the bar to 195
    // before slicing would put the inner edge at 185.
    EXPECT_EQ(Edges(*mesh, 0), (std::vector<float>{0, 10, 190, 195}));
    image.SetFillAmount(0);
    EXPECT_EQ(image.GetMesh().QuadCount(), 0);
    // An image without quads must not leave an empty item in the frame either.
    EXPECT_EQ(Gather().uiCount, 0u);
}

TEST_F(ImageTest, ModifiersEditTheBuiltMesh) {
    auto& image = Make({100, 100});
    image.SetColor({1, 1, 1, 1});
    // A gradient on the top edge and a shadow quad added behind.
    struct Darken final : MeshModifier {
        void ModifyMesh(UiMesh& mesh) override {
            // Corners 1 and 2 are the top left and top right.
            for (UiQuad& q : mesh.quads) q.corners[1].color = q.corners[2].color = {0, 0, 0, 1};
        }
    };
    auto& darken = image.GetGameObject().AddComponent<Darken>();
    image.SetMeshModifier([](UiMesh& mesh) {
        mesh.AddQuad({5, -5}, {105, 95}, {0, 0}, {1, 1}, {0, 0, 0, 0.5f});
    });
    const UiMesh& mesh = image.GetMesh();
    ASSERT_EQ(mesh.QuadCount(), 2);
    EXPECT_EQ(mesh.quads[0].corners[1].color, glm::vec4(0, 0, 0, 1));

    const RenderFrame& f = Gather();
    ASSERT_EQ(f.uiCount, 1u);
    // Two quads with four corners each. The image's own quad comes first, so the first four
    // entries are its colours: white at the bottom, black at the top.
    ASSERT_EQ(f.ui[0].cornerColors.size(), 8u) << "four corner colours a quad";
    const std::vector<glm::vec4> first(f.ui[0].cornerColors.begin(), f.ui[0].cornerColors.begin() + 4);
    EXPECT_EQ(first, (std::vector<glm::vec4>{glm::vec4(1), {0, 0, 0, 1}, {0, 0, 0, 1}, glm::vec4(1)}))
        << "each corner keeps its own colour";

    // Disabling the modifier must be enough to get a mesh without its edit; nothing else on the
    // image changes.
    darken.SetEnabled(false);
    EXPECT_EQ(image.GetMesh().quads[0].corners[1].color, glm::vec4(1));
}

}  // namespace
