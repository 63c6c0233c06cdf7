/*
 * Checks which graphics a ray through a screen point hits, and in what order. The tests build
 * canvases and boxes, ask the runtime's UiRaycaster module and compare the object names, top-most
 * first. RaycastAll gives the whole list, while Raycast gives the top hit and returns false on a
 * miss. The tests step no frame themselves, so the raycaster has to work from the objects as they
 * stand. The last test sends the point through a turned camera instead of straight onto the
 * screen.
 */
#include "engine/ui/UiRaycaster.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerTestSupport.h"

namespace {

using Engine::CanvasGroup;
using Engine::Image;
using Engine::RaycastResult;
using PointerTest::PointerFixture;

std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (const RaycastResult& h : hits) out.push_back(h.Object() ? h.Object()->Name() : "?");
    return out;
}

using UiRaycasterTest = PointerFixture;

// A box inside a panel, with one thing about either changed; the ray goes through the box's centre.
TEST_F(UiRaycasterTest, FiltersWhatCannotTakeHits) {
    // change alters the standard scene before the ray is cast; expected is in hit order, top-most
    // first, and empty means nothing may be hit.
    struct Case {
        const char* name;
        std::function<void(Image& panel, Image& box)> change;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"both hit, box on top", [](Image&, Image&) {}, {"box", "panel"}},
        {"raycast target off", [](Image&, Image& box) { box.SetRaycastTarget(false); }, {"panel"}},
        {"graphic disabled", [](Image&, Image& box) { box.SetEnabled(false); }, {"panel"}},
        {"object inactive", [](Image&, Image& box) { box.GetGameObject().SetActive(false); }, {"panel"}},
        {"parent inactive", [](Image& panel, Image&) { panel.GetGameObject().SetActive(false); }, {}},
        {"parent group stops raycasts",
         [](Image& panel, Image&) {
             panel.GetGameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
         },
         {}},
        {"a disabled group has no say",
         [](Image& panel, Image&) {
             auto& g = panel.GetGameObject().AddComponent<CanvasGroup>();
             g.SetBlocksRaycasts(false);
             g.SetEnabled(false);
         },
         {"box", "panel"}},
        {"a group ignoring its parents starts afresh",
         [](Image& panel, Image& box) {
             panel.GetGameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
             // This lifts the panel's blocking for the box alone; the panel stays blocked by its
             // own group, hence one hit.
             box.GetGameObject().AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
         },
         {"box"}},
        {"a non-interactable group still takes hits",
         [](Image& panel, Image&) {
             panel.GetGameObject().AddComponent<CanvasGroup>().SetInteractable(false);
         },
         {"box", "panel"}},
        {"canvas disabled", [](Image& panel, Image&) { panel.GetCanvas()->SetEnabled(false); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A runtime of its own keeps one case's groups and disabled parts out of the next, and
        // away from the fixture's canvas.
        Engine::Runtime local;
        Engine::Screen::Get().SetSize(1080, 1920);
        auto& canvasObject = local.CreateGameObject("Canvas");
        canvasObject.AddComponent<Engine::Canvas>();
        auto& panelRect = Engine::RectTransform::Create("panel", &canvasObject.GetTransform());
        // The panel spans 300..700 both ways and the box, centred in it, 450..550, so the ray at
        // (500, 500) meets both.
        panelRect.SetPointAnchored({0, 0}, {400, 400}, {500, 500});
        auto& panel = panelRect.GetGameObject().AddComponent<Image>();
        auto& boxRect = Engine::RectTransform::Create("box", panelRect);
        boxRect.SetPointAnchored({0.5f, 0.5f}, {100, 100});
        auto& box = boxRect.GetGameObject().AddComponent<Image>();
        c.change(panel, box);
        EXPECT_EQ(Names(local.Module<Engine::UiRaycaster>().RaycastAll({500, 500})), c.expected);
    }
}

TEST_F(UiRaycasterTest, HitsOnlyInsideTheRect) {
    // Covers x 200..400 and y 350..450. The points below lie one pixel inside two opposite corners
    // and one pixel outside each side.
    Box("box", {300, 400}, {200, 100});
    auto& ray = rt.Module<Engine::UiRaycaster>();
    EXPECT_EQ(Names(ray.RaycastAll({201, 351})), std::vector<std::string>{"box"});
    EXPECT_EQ(Names(ray.RaycastAll({399, 449})), std::vector<std::string>{"box"});
    for (glm::vec2 outside :
         {glm::vec2{199, 400}, glm::vec2{401, 400}, glm::vec2{300, 349}, glm::vec2{300, 451}}) {
        EXPECT_TRUE(ray.RaycastAll(outside).empty()) << outside.x << "," << outside.y;
    }
    RaycastResult top;
    ASSERT_TRUE(ray.Raycast({350, 420}, top));
    EXPECT_EQ(top.localPosition, glm::vec2(50, 20));  // from the centred pivot
    EXPECT_EQ(top.canvas.Get(), canvas);
}

// Later siblings draw over earlier ones and children over their parent; canvases by sorting order,
// and overlays over camera canvases.
TEST_F(UiRaycasterTest, TopMostFirst) {
    Image& a = Box("a", {540, 960}, {300, 300});
    // (150, 150) counts from the parent's lower-left corner and is the middle of its 300 x 300
    // box, so the child's centre is at (540, 960) too.
    Box("a-child", {150, 150}, {100, 100}, &RectOf(a));
    Box("b", {540, 960}, {300, 300});

    auto makeCanvas = [&](const char* name, int order) -> Engine::Canvas& {
        auto& c = rt.CreateGameObject(name).AddComponent<Engine::Canvas>();
        c.SetSortingOrder(order);
        auto& rect = Engine::RectTransform::Create(std::string(name) + "-box", c.GetRectTransform());
        rect.SetPointAnchored({0, 0}, {50, 50}, {540, 960});
        rect.GetGameObject().AddComponent<Image>();
        return c;
    };
    makeCanvas("above", 5);
    makeCanvas("below", -5);
    auto& cameraCanvas = makeCanvas("camera", 100);
    auto& camera = rt.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
    cameraCanvas.SetRenderMode(Engine::CanvasRenderMode::ScreenSpaceCamera);
    cameraCanvas.SetRenderCamera(&camera);

    const auto hits = rt.Module<Engine::UiRaycaster>().RaycastAll({540, 960});
    // Overlays come by falling order: 5, then the fixture's canvas, then -5. The camera canvas is
    // last in spite of its order of 100. Within the fixture's canvas b covers a's whole subtree,
    // and a-child covers a.
    EXPECT_EQ(Names(hits),
              (std::vector<std::string>{"above-box", "b", "a-child", "a", "below-box", "camera-box"}));
    EXPECT_EQ(hits.front().sortingOrder, 5);
    EXPECT_GT(hits[1].depth, hits[2].depth);
}

// A camera canvas is a plane in front of a turned camera: a hit is where the camera's ray meets it.
TEST_F(UiRaycasterTest, CameraCanvasMapsThroughTheCamera) {
    auto& camera = rt.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
    camera.GetTransform().SetPosition({1, 2, -5});
    camera.GetTransform().SetEulerAngles({10, 25, 0});
    canvas->SetRenderMode(Engine::CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetRenderCamera(&camera);
    canvas->SetPlaneDistance(8);
    Image& box = Box("box", {300, 1400}, {200, 100});

    // Where the box's corners land on screen, from its world corners.
    glm::vec3 corners[4];
    RectOf(box).GetWorldCorners(corners);
    const glm::vec2 bottomLeft(camera.WorldToScreenPoint(corners[0]));
    const glm::vec2 topRight(camera.WorldToScreenPoint(corners[2]));
    // The box is centred at (300, 1400), so its left edge is at 300 - 100 = 200 and its top at
    // 1400 + 50 = 1450, the same pixels an overlay would give.
    EXPECT_NEAR(bottomLeft.x, 200, 0.5f);
    EXPECT_NEAR(topRight.y, 1450, 0.5f);

    auto& ray = rt.Module<Engine::UiRaycaster>();
    RaycastResult top;
    // The canvas faces the camera squarely, so a tenth of the way across on screen is a tenth
    // across the box: 20 units in from the left, or -100 + 20 = -80 from the centre. The distance
    // reported is the plane's own, 8.
    ASSERT_TRUE(ray.Raycast(glm::mix(bottomLeft, topRight, 0.1f), top));
    EXPECT_EQ(top.Object(), &box.GetGameObject());
    EXPECT_NEAR(top.distance, 8.0f, 1e-3f);
    EXPECT_NEAR(top.localPosition.x, -80.0f, 0.05f);
    EXPECT_FALSE(ray.Raycast(bottomLeft - glm::vec2(3, 3), top));
    EXPECT_FALSE(ray.Raycast(topRight + glm::vec2(3, 3), top));
}

}  // namespace
