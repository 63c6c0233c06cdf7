/*
 * Checks where the in-level panel's parts land, first as plain geometry and then in the booted
 * game. The geometry test feeds TipPlacement hand-made rectangles. The booted test starts a new
 * game for each pair of screen and level, waits for the start screen to settle, and turns
 * interface rectangles, piece meshes and layout boxes into one kind of pixel box. With everything
 * in the same bottom-left space, the tip can be compared with the pieces and the panel's parts
 * with the layout's boxes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../core/ScopedStoreKeys.h"
#include "boot/BootScenes.h"
#include "boot/InitHelper.h"
#include "core/StoredKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelLayout.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PopItController.h"
#include "platform/OrvCanvasRegistry.h"
#include "screens/GamePanel.h"
#include "screens/TipPlacement.h"

namespace {

using Engine::UiRect;

// Rectangles are x, y, width, height, while home and the results are the tip's centre. In the
// third case the piece starts at x = -100; a centre at -320 puts the tip's right edge at -120,
// leaving a margin of 20. In the fourth the row is blocked up to y = 400, and a centre at 490 puts
// the tip's lower edge at 435.
TEST(TipPlacementTest, StaysHomeWhenFreeElseTakesTheNearestClearSpotAlongItsRowThenHigher) {
    const UiRect area{-540, 0, 1080, 1600};
    const glm::vec2 home{0, 250}, size{400, 110};
    struct Case {
        const char* name;
        std::vector<UiRect> pieces;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {"nothing in the way", {}, home},
        {"a piece off to the side", {{300, 100, 200, 300}}, home},
        // The tip reaches 200 + the margin either side of its centre.
        {"a piece on home, room to its left", {{-100, 150, 300, 200}}, {-320, 250}},
        {"the whole row taken, room higher up", {{-540, 100, 1080, 300}}, {0, 490}},
        {"nowhere clear, everywhere as covered", {{-2000, -2000, 4000, 5000}}, home},
        // Over the whole area but for a strip the tip's margin does not fit in.
        {"nowhere clear, the least covered spot", {{-540, 0, 1080, 700}, {-540, 710, 1080, 890}}, {0, 650}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec2 at = TipPlacement::Choose(home, size, area, c.pieces);
        EXPECT_FLOAT_EQ(at.x, c.expected.x);
        EXPECT_FLOAT_EQ(at.y, c.expected.y);
    }
}

constexpr float kFrame = 1 / 60.f;

// Screen rectangles, origin bottom-left, y up.
struct Box {
    glm::vec2 min, max;
};
// The comparisons are strict, so boxes that only share an edge do not overlap.
bool Overlap(const Box& a, const Box& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
std::string Describe(const Box& b) {
    return "(" + std::to_string(b.min.x) + ", " + std::to_string(b.min.y) + ")-(" + std::to_string(b.max.x) +
           ", " + std::to_string(b.max.y) + ")";
}

// The game booted on a checked screen with its deepest insets, at a stored level, up to the start
// screen with every loose piece grown in.
class BootedOnScreen {
public:
    // The level, screen size and safe area are set before the boot scene loads, so the game comes
    // up with them already in place. The members below are built before this body runs, so the
    // runtime and the scoped store keys already exist here.
    BootedOnScreen(const LevelLayout::CheckedScreen& screen, int level) : m_screen(screen) {
        Engine::Store::Get().SetInt(StoredKeys::kPlayerLevel, level);
        Engine::Screen& s = rt.Module<Engine::Screen>();
        s.SetSize(static_cast<int>(screen.size.x), static_cast<int>(screen.size.y));
        const float scale = LevelLayout::CanvasScale(screen.size);
        // The insets are in canvas units and the safe area in pixels, hence the scale. With insets
        // of 100 at the top and 50 at the bottom and a scale of 2, the area starts at y = 100 and
        // is 300 pixels shorter than the screen.
        s.SetSafeArea({0, screen.bottomInset * scale, screen.size.x,
                       screen.size.y - (screen.topInset + screen.bottomInset) * scale});
        Game::BootScenes::Register();
        Quillmont::Core::InitHelper::Init();
        rt.Scenes().LoadSceneAsync(Game::BootScenes::kLoading);
    }

    // False when the start screen did not come up, its clips played and its pieces grown, within a
    // few seconds.
    bool ReachStartScreen() {
        // Ready must hold for 61 frames in a row, about a second, since one frame that is not
        // ready sets the count back to zero. The whole wait is capped at 600 frames, ten seconds
        // of game time.
        for (int frame = 0, settled = 0; frame < 60 * 10; ++frame) {
            rt.Step(kFrame);
            // The manual clock moves only when told to, so it is advanced in step with the
            // runtime.
            clock->Advance(kFrame);
            settled = Ready() ? settled + 1 : 0;
            if (settled > 60) return true;
        }
        return false;
    }
    GamePanel* Panel() { return rt.FindObjectOfType<GamePanel>(); }
    LevelController* Level() {
        auto* manager = rt.FindObjectOfType<LevelManager>();
        return manager ? manager->CurrentLevel() : nullptr;
    }
    // The transform must belong to an object with a RectTransform, as the component is used
    // unchecked.
    Box OnScreen(const Engine::Transform& t) {
        const auto* rect = t.GetGameObject().GetComponent<Engine::RectTransform>();
        const Engine::Screen::Rect r = OrvCanvasRegistry::ScreenRectOf(*rect);
        return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
    }
    Box OnScreen(const ContainerPopIt& piece) {
        // Starts inside out, so that the first vertex sets both corners.
        Box box{glm::vec2(1e9f), glm::vec2(-1e9f)};
        const Engine::Camera* camera = Engine::Camera::Main();
        for (const auto& part : piece.PopItControllers()) {
            // Every mesh vertex is projected, from local to world to screen, so the box fits the
            // piece as the camera sees it, whatever its rotation and scale.
            for (const glm::vec3& p : part->GetComponent<Engine::MeshCollider>()->GetMesh()->positions) {
                const glm::vec2 s(camera->WorldToScreenPoint(part->GetTransform().TransformPoint(p)));
                box.min = glm::min(box.min, s);
                box.max = glm::max(box.max, s);
            }
        }
        return box;
    }
    // A box of the layout on this screen, in screen pixels.
    Box OnScreen(const LevelLayout::ScreenBox& box) {
        const float scale = LevelLayout::CanvasScale(m_screen.size);
        const Engine::Bounds2D r =
            LevelLayout::CanvasRect(box, m_screen.size / scale, m_screen.topInset, m_screen.bottomInset);
        // The layout measures y downwards from the top, so the flip swaps the edges: on a screen
        // 1000 pixels high at scale 1, a box from y = 100 to 300 becomes 700 to 900.
        return {{r.min.x * scale, m_screen.size.y - r.max.y * scale},
                {r.max.x * scale, m_screen.size.y - r.min.y * scale}};
    }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    // Declared after the clock, because its options take a copy of that pointer.
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
    CoreTesting::ScopedStoreKeys keys{StoredKeys::kPlayerLevel, StoredKeys::kPlayerCrystals,
                                      StoredKeys::kFirstSettle};

private:
    bool Ready() {
        GamePanel* panel = Panel();
        LevelController* level = Level();
        // The panel and the level are null until their scenes have brought them up, so they are
        // tested before anything is read through them.
        if (!panel || !level || !panel->tip.Get() || !panel->tip.Get()->ActiveInHierarchy() ||
            panel->IsInAnimation())
            return false;
        for (const auto& piece : level->ContainerPopIts()) {
            // A piece counts as grown once its x scale is within a thousandth of its start scale.
            if (std::abs(piece->GetTransform().LocalScale().x - piece->StartScale().x) > 1e-3f) return false;
        }
        return true;
    }

    LevelLayout::CheckedScreen m_screen;
};

// On every checked screen with its deepest insets: the start screen's tip covers no loose piece,
// and every part of the panel shown while the pieces are loose lies inside the layout's boxes that
// keep the pieces and the zone outlines clear.
TEST(GamePanelLayoutTest, TheTipCoversNoPieceAndThePanelStaysInsideTheLayoutsBoxesOnEveryScreen) {
    for (const LevelLayout::CheckedScreen& screen : LevelLayout::kCheckedScreens) {
        for (const int level : {1, 9}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(screen.size.x)) + "x" +
                         std::to_string(static_cast<int>(screen.size.y)) + ", level " +
                         std::to_string(level));
            // Built inside the loop, so each pair of screen and level gets its own runtime, clock
            // and store keys, gone before the next one starts.
            BootedOnScreen game(screen, level);
            ASSERT_TRUE(game.ReachStartScreen());
            GamePanel& panel = *game.Panel();
            const Box tip = game.OnScreen(panel.tip.Get()->GetTransform());
            for (const auto& piece : game.Level()->ContainerPopIts()) {
                const Box covered = game.OnScreen(*piece);
                EXPECT_FALSE(Overlap(tip, covered))
                    << "the tip " << Describe(tip) << " over a piece " << Describe(covered);
            }
            for (const char* part :
                 {"dummy/Safe Area/Level", "dummy/Safe Area/Coins", "dummy/Safe Area/Settings Holder",
                  "dummy/Safe Area/Customize Holder", "dummy/Safe Area/Customize Holder/Customize/Caption"}) {
                SCOPED_TRACE(part);
                const Engine::Transform* t = panel.GetTransform().Find(part);
                ASSERT_NE(t, nullptr);
                Box shown = game.OnScreen(*t);
                // What hangs off the screen's edge covers nothing.
                shown.min = glm::max(shown.min, glm::vec2(0.0f));
                shown.max = glm::min(shown.max, screen.size);
                // A part must fit whole inside a single box; lying across two neighbouring boxes
                // does not count. Two pixels of slack are allowed on each side.
                bool inside = false;
                for (const LevelLayout::ScreenBox& box : LevelLayout::kHudBoxes) {
                    const Box b = game.OnScreen(box);
                    inside = inside || (glm::all(glm::greaterThanEqual(shown.min, b.min - 2.0f)) &&
                                        glm::all(glm::lessThanEqual(shown.max, b.max + 2.0f)));
                }
                EXPECT_TRUE(inside) << Describe(shown) << " outside the layout's boxes";
            }
        }
    }
}

}  // namespace
