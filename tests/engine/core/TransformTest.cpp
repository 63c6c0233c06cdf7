/*
 * Checks how Transform composes placement: the Euler convention, conversion between world and
 * local space, reparenting, sibling order and the active state inherited from a parent. The
 * hierarchy tests build objects through a Runtime, set local position, angles and scale, and
 * compare the world results with values worked out by hand or with an independent matrix product.
 * Angles are in degrees, and vectors are compared within a tolerance because rotations leave
 * rounding errors.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Runtime.h"

namespace {

using Engine::Runtime;
using Engine::Transform;

// The tolerance is absolute and applies to each component, so it does not widen for large
// coordinates.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y << "," << b.z << ")";
}

TEST(TransformTest, EulerOrderIsZThenXThenY) {
    // Rotating +x by z=90 gives +y; then x=90 takes +y to +z; then y=90 takes +z to +x.
    glm::quat q = Transform::EulerToQuat({90, 90, 90});
    // Order matters here: turning about x first would leave +x alone, and y=90 would then take it
    // to -z.
    ExpectNear(q * glm::vec3(1, 0, 0), glm::vec3(1, 0, 0));
    ExpectNear(Transform::EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(TransformTest, EulerRoundTripsInZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},    {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},
        {{0, 370, 0}, {0, 10, 0}}, {{0, 0, -90}, {0, 0, 270}},   {{45, 180, 5}, {45, 180, 5}},
    };
    // The comparison does not wrap, so 359.9999 would fail against an expected 0. Inputs outside
    // the range come back inside it: -10 as 350 and 370 as 10.
    for (const auto& c : cases) {
        ExpectNear(Transform::QuatToEuler(Transform::EulerToQuat(c.in)), c.out, 1e-3f);
    }
}

TEST(TransformTest, WorldAndLocalConversionsThroughAHierarchy) {
    Runtime rt;
    auto& parent = rt.CreateGameObject("p").GetTransform();
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEulerAngles({0, 0, 90});
    parent.SetLocalScale({2, 2, 2});
    auto& child = rt.CreateGameObject("c", &parent).GetTransform();
    child.SetLocalPosition({1, 0, 0});
    // The parent scales (1,0,0) to (2,0,0), turns it to (0,2,0), then adds its position (1,2,3).
    ExpectNear(child.Position(), {1, 4, 3});
    ExpectNear(child.Right(), {0, 1, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {1, 0, 0});
    // A direction is only rotated and keeps length 1, while a vector is scaled too and gets length
    // 2. Neither picks up the parent's position.
    ExpectNear(parent.TransformDirection({1, 0, 0}), {0, 1, 0});
    ExpectNear(parent.TransformVector({1, 0, 0}), {0, 2, 0});
    child.SetPosition({1, 2, 3});
    ExpectNear(child.LocalPosition(), {0, 0, 0});
    // Moving the parent moves the cached child pose.
    parent.SetLocalPosition({0, 0, 0});
    ExpectNear(child.Position(), {0, 0, 0});
}

// The world matrix of a chain equals the product of each level's translate * rotate * scale, for
// turned, unevenly and negatively scaled levels, and stays so after a level in the middle changes.
TEST(TransformTest, WorldMatrixIsTheProductOfEveryLevelsTranslateRotateScale) {
    struct Level {
        glm::vec3 position, euler, scale;
    };
    const Level levels[] = {
        {{1.5f, -2.0f, 0.2f}, {10, 35, -80}, {1.0f, 1.0f, 1.0f}},
        {{0.0f, 0.3f, -1.2f}, {-45, 0, 170}, {2.0f, 0.5f, 1.5f}},
        {{-0.7f, 0.0f, 4.0f}, {90, 90, 0}, {-1.0f, 1.0f, 0.25f}},
        {{0.16f, 0.16f, 0.0f}, {3, -7, 11}, {0.9f, 1.1f, 1.0f}},
    };
    Runtime rt;
    std::vector<Transform*> chain;
    // Each object is created under the previous one. The raw pointers in the chain rely on earlier
    // transforms staying in place while more are created.
    for (const Level& l : levels) {
        Transform& t = rt.CreateGameObject("t", chain.empty() ? nullptr : chain.back()).GetTransform();
        t.SetLocalPosition(l.position);
        t.SetLocalEulerAngles(l.euler);
        t.SetLocalScale(l.scale);
        chain.push_back(&t);
    }
    // Local values are read back from the transforms rather than from the table, so the same check
    // holds after a level is edited.
    const auto expectProduct = [&] {
        glm::mat4 expected(1.0f);
        for (Transform* t : chain) {
            expected = expected * glm::translate(glm::mat4(1.0f), t->LocalPosition()) *
                       glm::mat4_cast(t->LocalRotation()) * glm::scale(glm::mat4(1.0f), t->LocalScale());
            const glm::mat4& world = t->LocalToWorldMatrix();
            for (int c = 0; c < 4; ++c) {
                EXPECT_TRUE(glm::all(glm::epsilonEqual(world[c], expected[c], 1e-5f))) << "column " << c;
            }
        }
    };
    expectProduct();
    // The first check has already read every world matrix, so levels 1 to 3 must now give new
    // results instead of any kept from before.
    chain[1]->SetLocalEulerAngles({20, -60, 5});
    chain[1]->SetLocalScale({1.0f, -2.0f, 0.5f});
    expectProduct();
}

TEST(TransformTest, ReparentKeepsWorldOrLocalPlacement) {
    Runtime rt;
    auto& a = rt.CreateGameObject("a").GetTransform();
    a.SetLocalPosition({5, 0, 0});
    a.SetLocalScale({2, 2, 2});
    auto& b = rt.CreateGameObject("b").GetTransform();
    b.SetLocalPosition({1, 1, 0});
    // Keeping the world placement means solving for the local one: (1,1,0) minus (5,0,0) is
    // (-4,1,0), and halving it for the parent's scale gives (-2,0.5,0).
    b.SetParent(&a, true);
    ExpectNear(b.Position(), {1, 1, 0});
    ExpectNear(b.LocalPosition(), {-2, 0.5f, 0});
    ExpectNear(b.LossyScale(), {1, 1, 1});
    auto& c = rt.CreateGameObject("c").GetTransform();
    c.SetLocalPosition({1, 1, 0});
    // With false the local values stay and the world position moves: 5 + 2*1 = 7 and 0 + 2*1 = 2.
    c.SetParent(&a, false);
    ExpectNear(c.LocalPosition(), {1, 1, 0});
    ExpectNear(c.Position(), {7, 2, 0});
}

TEST(TransformTest, NegativeScaleMirrorsPoints) {
    Runtime rt;
    auto& t = rt.CreateGameObject("dome").GetTransform();
    t.SetLocalScale({1, 1, -1});
    ExpectNear(t.TransformPoint({0, 0, 0.5f}), {0, 0, -0.5f});
    ExpectNear(t.LossyScale(), {1, 1, -1});
}

TEST(TransformTest, SiblingOrderAndCycles) {
    Runtime rt;
    auto& p = rt.CreateGameObject("p").GetTransform();
    auto& a = rt.CreateGameObject("a", &p).GetTransform();
    auto& b = rt.CreateGameObject("b", &p).GetTransform();
    auto& c = rt.CreateGameObject("c", &p).GetTransform();
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    c.SetAsFirstSibling();
    EXPECT_EQ(p.GetChild(0), &c);
    EXPECT_EQ(p.GetChild(1), &a);
    // An index past the end means the last place. The order goes from c, a, b to c, b, a, which
    // leaves b at 1.
    a.SetSiblingIndex(99);
    EXPECT_EQ(p.GetChild(2), &a);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    p.SetParent(&a);  // would make a cycle: refused
    EXPECT_EQ(p.Parent(), nullptr);
}

TEST(TransformTest, ReparentUnderInactiveParentDeactivatesInHierarchy) {
    Runtime rt;
    auto& off = rt.CreateGameObject("off");
    off.SetActive(false);
    auto& go = rt.CreateGameObject("go");
    // The flag of `go` itself is not touched, so leaving the inactive parent is enough to make it
    // active again.
    go.GetTransform().SetParent(&off.GetTransform());
    EXPECT_FALSE(go.ActiveInHierarchy());
    go.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(go.ActiveInHierarchy());
}

}  // namespace
