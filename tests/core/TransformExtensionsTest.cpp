/*
 * Tests emptying a container: Clear marks each child for destruction, and the next step removes
 * them together with their own children. The container and unrelated objects stay. Handles show
 * which objects are gone.
 */
#include "core/TransformExtensions.h"

#include <gtest/gtest.h>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace {

using Quillmont::Core::TransformExtensions;

TEST(TransformExtensionsTest, ClearDestroysEveryChildAtTheEndOfTheFrame) {
    Engine::Runtime rt;
    auto& grid = rt.CreateGameObject("grid");
    // A handle turns false once its object is destroyed, which a plain pointer could not show.
    Engine::Handle<Engine::GameObject> cells[3];
    for (int i = 0; i < 3; ++i) {
        auto& cell = rt.CreateGameObject("cell" + std::to_string(i), &grid.GetTransform());
        // A grandchild, to show that whole subtrees go.
        rt.CreateGameObject("icon", &cell.GetTransform());
        cells[i] = cell;
    }
    auto& other = rt.CreateGameObject("other");

    TransformExtensions::Clear(grid.GetTransform());
    // Destruction is deferred: the children are still there within the frame.
    EXPECT_EQ(grid.GetTransform().ChildCount(), 3);

    rt.Step(1 / 60.0f);
    EXPECT_EQ(grid.GetTransform().ChildCount(), 0);
    for (const auto& cell : cells) EXPECT_FALSE(cell);
    EXPECT_EQ(rt.Find("icon"), nullptr);
    EXPECT_EQ(rt.Find("grid"), &grid);
    EXPECT_EQ(rt.Find("other"), &other);
}

TEST(TransformExtensionsTest, ClearIsSafeOnAnEmptyOrAlreadyClearedContainer) {
    Engine::Runtime rt;
    auto& grid = rt.CreateGameObject("grid");
    TransformExtensions::Clear(grid.GetTransform());
    rt.CreateGameObject("cell", &grid.GetTransform());
    TransformExtensions::Clear(grid.GetTransform());
    // The child is still attached at this point, so the second call meets an object already due
    // for destruction.
    TransformExtensions::Clear(grid.GetTransform());
    rt.Step(1 / 60.0f);
    EXPECT_EQ(grid.GetTransform().ChildCount(), 0);
}

}  // namespace
