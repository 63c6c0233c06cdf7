/*
 * Checks what the UI puts into a render frame: which graphics are drawn, in what order, how they
 * are batched and where they land. Gather yields the frame; its batches hold one matrix and four
 * corner colours per graphic, and OnScreen turns a matrix back into a screen box, so the tests
 * compare pixels whatever camera the frame uses. On the 1080 x 1920 screen an offset of x from the
 * canvas centre shows up at 540 + x, and the vertical middle is 960.
 */
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestSupport.h"

namespace {

using namespace Engine;
using UiTest::OnScreen;
using UiTest::UiFixture;

class UiSystemTest : public UiFixture {
protected:
    // Adds a 50 x 50 graphic at x from the parent's centre, level with it. Without a texture it
    // stays on the shared material, so it can batch with other plain graphics.
    Image& AddImage(const char* name, RectTransform& parent, float x, TexturePtr texture = nullptr,
                    glm::vec4 color = glm::vec4(1.0f)) {
        auto& rect = Element(name, parent, {50, 50}, {x, 0});
        auto& image = rect.GetGameObject().AddComponent<Image>();
        if (texture) image.SetTexture(texture);
        image.SetColor(color);
        return image;
    }
    // Every UI instance's screen centre x, in draw order.
    std::vector<float> DrawnCentres() {
        const RenderFrame& f = Gather();
        std::vector<float> xs;
        for (std::size_t b = 0; b < f.uiCount; ++b) {
            for (const glm::mat4& m : f.ui[b].instances) {
                const auto box = OnScreen(f, m);
                xs.push_back((box.min.x + box.max.x) * 0.5f);
            }
        }
        return xs;
    }
    std::vector<std::size_t> BatchSizes() {
        const RenderFrame& f = Gather();
        std::vector<std::size_t> sizes;
        for (std::size_t b = 0; b < f.uiCount; ++b) sizes.push_back(f.ui[b].instances.size());
        return sizes;
    }

    TexturePtr icons = Texture::Solid(200, 10, 10);
};

TEST_F(UiSystemTest, DrawsInHierarchyOrderAndBatchesRunsOfOneTexture) {
    auto& bg = AddImage("bg", Root(), -300);
    AddImage("icon1", bg.GetRectTransform(), 100, icons);  // a child: drawn right after its parent
    auto& panel = AddImage("panel", Root(), -100);
    AddImage("icon2", Root(), 0, icons);
    AddImage("icon3", Root(), 100, icons);

    // In draw order: bg at 540 - 300, icon1 100 right of bg, panel at 540 - 100, then icon2 and
    // icon3. The textures run plain, icon, plain, icon, icon, and a batch ends where the texture
    // changes, which gives 1, 1, 1, 2.
    EXPECT_EQ(DrawnCentres(), (std::vector<float>{240, 340, 440, 540, 640}));
    EXPECT_EQ(BatchSizes(), (std::vector<std::size_t>{1, 1, 1, 2}));
    const RenderFrame& f = Gather();
    EXPECT_EQ(f.ui[1].material->MainTexture(), icons);
    EXPECT_EQ(f.ui[0].material, UiSystem::Get().DefaultMaterial()) << "plain panels use the shared material";
    EXPECT_TRUE(f.ui[1].material->Transparent() && f.ui[1].material->DoubleSided());
    EXPECT_EQ(f.ui[3].mesh, UiSystem::Get().QuadMesh());

    // Moved in front of the others, the panel joins the background's run, and the icons join up.
    panel.GetTransform().SetAsFirstSibling();
    // Now the panel at 440 comes first and the textures run plain, plain, icon, icon, icon:
    // batches of 2 and 3.
    EXPECT_EQ(DrawnCentres(), (std::vector<float>{440, 240, 340, 540, 640}));
    EXPECT_EQ(BatchSizes(), (std::vector<std::size_t>{2, 3}));

    rt.Step(0.016f);
    EXPECT_EQ(RenderSystem::Get().LastStats().drawCalls, 2);
    EXPECT_EQ(RenderSystem::Get().LastStats().instances, 5);
}

TEST_F(UiSystemTest, DisabledGraphicsAndInactiveObjectsAreNotDrawn) {
    auto& a = AddImage("a", Root(), -100);
    auto& b = AddImage("b", Root(), 0);
    AddImage("under b", b.GetRectTransform(), 0);
    AddImage("c", Root(), 100);
    EXPECT_EQ(DrawnCentres().size(), 4u);
    a.SetEnabled(false);
    // Takes the child "under b" along, so c at 540 + 100 is the one left.
    b.GetGameObject().SetActive(false);
    EXPECT_EQ(DrawnCentres(), (std::vector<float>{640}));
    canvas->SetEnabled(false);
    EXPECT_EQ(Gather().uiCount, 0u);
}

TEST_F(UiSystemTest, CanvasGroupAlphaMultipliesDownTheTree) {
    auto& outer = Element("outer", Root(), {500, 500});
    auto& outerGroup = outer.GetGameObject().AddComponent<CanvasGroup>();
    outerGroup.SetAlpha(0.5f);
    AddImage("in outer", outer, 0, nullptr, {1, 0, 0, 0.8f});
    auto& inner = Element("inner", outer, {400, 400});
    auto& innerGroup = inner.GetGameObject().AddComponent<CanvasGroup>();
    innerGroup.SetAlpha(0.5f);
    AddImage("in inner", inner, 0, nullptr, {0, 1, 0, 1});

    // One alpha per graphic: the corner colours come in fours, so the first of each four is taken.
    auto alphas = [&] {
        const RenderFrame& f = Gather();
        std::vector<float> out;
        for (std::size_t b = 0; b < f.uiCount; ++b) {
            const auto& corners = f.ui[b].cornerColors;
            for (std::size_t c = 0; c < corners.size(); c += 4) out.push_back(corners[c].a);
        }
        return out;
    };
    // A failed size check ends just this helper, which keeps the loop from reading past the
    // shorter list; the test itself goes on.
    auto near = [](std::vector<float> got, std::vector<float> want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << i;
    };
    // The graphic's own alpha times the groups above it: 0.8 * 0.5 = 0.4 and 1 * 0.5 * 0.5 = 0.25.
    near(alphas(), {0.4f, 0.25f});
    EXPECT_EQ(Gather().ui[0].cornerColors[0].r, 1.0f) << "the graphic's colour is kept";
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner.GetGameObject()), 0.25f);

    innerGroup.SetIgnoreParentGroups(true);
    near(alphas(), {0.4f, 0.5f});
    innerGroup.SetIgnoreParentGroups(false);
    outerGroup.SetEnabled(false);
    // inner follows its parents again, but a disabled group counts as 1: 0.8 * 1 and 1 * 0.5.
    near(alphas(), {0.8f, 0.5f});
    // Nothing at all is drawn for a group faded out.
    outerGroup.SetEnabled(true);
    outerGroup.SetAlpha(0);
    EXPECT_EQ(Gather().uiCount, 0u);
}

TEST_F(UiSystemTest, CanvasesDrawBySortingOrderCameraOnesFirst) {
    AddImage("first canvas", Root(), -200, nullptr, {1, 0, 0, 1});
    auto& second = rt.CreateGameObject("Second").AddComponent<Canvas>();
    second.SetSortingOrder(-1);
    AddImage("second canvas", second.GetRectTransform(), 0, nullptr, {0, 1, 0, 1});
    EXPECT_EQ(DrawnCentres(), (std::vector<float>{540, 340}));

    auto& cam = AddCamera();
    cam.GetTransform().SetPosition({0, 5, -20});
    cam.GetTransform().SetEulerAngles({20, 0, 0});
    auto& third = rt.CreateGameObject("Third").AddComponent<Canvas>();
    third.SetSortingOrder(10);
    third.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    third.SetRenderCamera(&cam);
    AddImage("camera canvas", third.GetRectTransform(), 200, nullptr, {0, 0, 1, 1});

    // All three land on their own pixels through the camera's pass.
    const std::vector<float> xs = DrawnCentres();
    // The camera canvas goes first although its order of 10 is the highest of the three; the two
    // overlays follow in their own order.
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], 740, 0.05f);
    EXPECT_NEAR(xs[1], 540, 0.05f);
    EXPECT_NEAR(xs[2], 340, 0.05f);
    const RenderFrame& f = Gather();
    EXPECT_EQ(f.uiView, cam.ViewMatrix());
    EXPECT_EQ(f.uiProjection, cam.ProjectionMatrix());
    ASSERT_EQ(f.uiCount, 1u) << "one material, one batch across the canvases";
    // Instance 1 is the second canvas's graphic, an overlay: it keeps its place, 25 above and
    // below the middle, although it is drawn through the camera.
    const auto box = OnScreen(f, f.ui[0].instances[1]);
    EXPECT_NEAR(box.min.y, 960 - 25, 0.05f);
    EXPECT_NEAR(box.max.y, 960 + 25, 0.05f);
}

TEST_F(UiSystemTest, CanvasesOfSeveralCamerasShareOnePass) {
    auto& a = AddCamera("Main Camera");
    a.GetTransform().SetPosition({0, 0, -10});
    auto& b = AddCamera("Other");
    b.GetTransform().SetPosition({40, -3, 7});
    b.GetTransform().SetEulerAngles({-10, 60, 5});
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetRenderCamera(&b);
    auto& image = AddImage("through b", Root(), -300);
    image.GetRectTransform().SetAnchoredPosition({-300, 400});
    auto& other = rt.CreateGameObject("Other canvas").AddComponent<Canvas>();
    other.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    other.SetRenderCamera(&a);
    other.SetSortingOrder(1);
    AddImage("through a", other.GetRectTransform(), 100);

    const RenderFrame& f = Gather();
    // The pass has one view, that of b, so the graphic meant for a has to be placed where b sees
    // it at the pixel a would give it.
    EXPECT_EQ(f.uiView, b.ViewMatrix()) << "the first camera canvas's camera";
    ASSERT_EQ(f.uiCount, 1u);
    const auto first = OnScreen(f, f.ui[0].instances[0]);
    const auto second = OnScreen(f, f.ui[0].instances[1]);
    // Half of the 50-unit square is 25: left edge 540 - 300 - 25 = 215, lower edge 960 + 400 - 25
    // = 1335.
    EXPECT_NEAR(first.min.x, 540 - 300 - 25, 0.1f);
    EXPECT_NEAR(first.min.y, 960 + 400 - 25, 0.1f);
    EXPECT_NEAR(second.min.x, 540 + 100 - 25, 0.1f);
    EXPECT_NEAR(second.max.y, 960 + 25, 0.1f);
}

}  // namespace
