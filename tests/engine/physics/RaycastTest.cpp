/*
 * Tests ray queries against box and mesh colliders in a live runtime. Most tests place colliders
 * along the z axis, cast a ray and compare the object, distance, point or normal with values
 * worked out by hand. Changes to transforms, sizes and enabled state have to show in the very next
 * query without a frame in between, while destroyed objects leave only when the frame ends. The
 * later tests cover meshes with no usable triangles, the sorted all-hits query, rays from a
 * camera, and tearing down a runtime that still holds colliders.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace {

using Engine::BoxCollider;
using Engine::GameObject;
using Engine::MeshCollider;
using Engine::Physics;
using Engine::Ray;
using Engine::RaycastHit;
using Engine::Runtime;

// Compares component by component and prints both vectors when one differs by eps or more.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y << "," << b.z << ")";
}

// Many tests place their targets on this ray, so a unit box at z = d is entered at distance d -
// 0.5.
const Ray kAlongZ{{0, 0, 0}, {0, 0, 1}};

class RaycastTest : public testing::Test {
protected:
    // The position is in world space even when a parent is given. The collider keeps its default
    // size, a cube of side 1.
    BoxCollider& Box(const char* name, const glm::vec3& position, Engine::Transform* parent = nullptr) {
        auto& go = rt.CreateGameObject(name, parent);
        go.GetTransform().SetPosition(position);
        return go.AddComponent<BoxCollider>();
    }

    // Name of what the ray hits first, or "" for nothing.
    std::string FirstHit(const Ray& ray, float maxDistance = Physics::kNoLimit, bool triggers = false) {
        // Triggers are left out unless asked for, and the hit is read only when the query reports
        // one.
        RaycastHit hit;
        return Physics::Raycast(ray, hit, maxDistance, triggers) ? hit.gameObject->Name() : "";
    }

    Runtime rt;
};

// A quad of side 2 in the local xy plane, facing -z.
std::shared_ptr<Engine::Mesh> Quad() {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "quad";
    // Corners run around the square, and the two triangles share the diagonal from corner 0 to
    // corner 2.
    mesh->positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateBounds();
    return mesh;
}

// A unit cube centred on the origin, faces outward.
std::shared_ptr<Engine::Mesh> Cube() {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "cube";
    // The three bits of i choose the sides in x, y and z. For example i = 5, binary 101, gives
    // (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        mesh->positions.push_back({(i & 1) - 0.5f, ((i >> 1) & 1) - 0.5f, ((i >> 2) & 1) - 0.5f});
    // Two triangles per face, in the order -z, +z, -y, +y, -x, +x.
    mesh->indices = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                     2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    mesh->RecalculateBounds();
    return mesh;
}

TEST_F(RaycastTest, HitsTheNearestColliderInTheWorld) {
    auto& near = Box("near", {0, 0, 5});
    auto& middle = Box("middle", {0, 0, 10});
    Box("far", {0, 0, 15});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.collider, &near);
    EXPECT_EQ(hit.gameObject, &near.GetGameObject());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    ExpectNear(hit.point, {0, 0, 4.5f});
    ExpectNear(hit.normal, {0, 0, -1});

    // From here on colliders are switched off and on with no step in between, and the next query
    // must already skip or find them.
    near.SetEnabled(false);
    EXPECT_EQ(FirstHit(kAlongZ), "middle");
    middle.GetGameObject().SetActive(false);
    EXPECT_EQ(FirstHit(kAlongZ), "far");
    // An object that is inactive through its parent is out as well.
    auto& holder = rt.CreateGameObject("holder");
    Box("child", {0, 0, 2}, &holder.GetTransform());
    EXPECT_EQ(FirstHit(kAlongZ), "child");
    holder.SetActive(false);
    EXPECT_EQ(FirstHit(kAlongZ), "far");

    near.SetEnabled(true);
    EXPECT_EQ(FirstHit(kAlongZ), "near");
    // From z = 20 looking back, the box at 15 is the nearest, so the order follows the ray and not
    // the world axis.
    EXPECT_EQ(FirstHit(Ray{{0, 0, 20}, {0, 0, -1}}), "far");
    EXPECT_EQ(FirstHit(Ray{{0, 2, 0}, {0, 0, 1}}), "");
}

TEST_F(RaycastTest, DistanceLimitTriggersAndBadRays) {
    Box("box", {0, 0, 10});
    auto& trigger = Box("trigger", {0, 0, 5});
    trigger.SetIsTrigger(true);

    EXPECT_EQ(FirstHit(kAlongZ), "box");
    EXPECT_EQ(FirstHit(kAlongZ, Physics::kNoLimit, true), "trigger");
    // The box's front face is at 10 - 0.5 = 9.5, so limits of 9.4 and 9.6 fall just short of it
    // and just past it.
    EXPECT_EQ(FirstHit(kAlongZ, 9.4f), "");
    EXPECT_EQ(FirstHit(kAlongZ, 9.6f), "box");
    trigger.SetIsTrigger(false);
    EXPECT_EQ(FirstHit(kAlongZ), "trigger");

    RaycastHit hit;
    // A zero direction and a zero length both report no hit, although the trigger, now solid, lies
    // straight ahead.
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 0}}, hit));
    EXPECT_FALSE(Physics::Raycast(kAlongZ, hit, 0.0f));
    // The direction need not be unit length; distances are still in world units.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, 0), glm::vec3(0, 0, 7), hit));
    // The box at z = 5 is entered at 4.5. The direction's length of 7 neither scales nor divides
    // the result.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    // A ray that starts inside a collider passes out of it unhindered.
    Box("around", {0, 0, 0});
    EXPECT_EQ(FirstHit(kAlongZ), "trigger");
}

TEST_F(RaycastTest, UnlimitedRaysReachFarWithoutLosingPrecision) {
    Box("far", {0.3f, 0, 50000});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    // Near 50000 adjacent floats are about 0.004 apart, so 0.01 leaves room for only a few of
    // them.
    EXPECT_NEAR(hit.distance, 49999.5f, 0.01f);
    // The ray is still unlimited, yet a hit close by must be exact to 1e-5: its long reach may not
    // cost precision near the origin.
    Box("near", {0, 0, 3});
    ASSERT_TRUE(Physics::Raycast(Ray{{0.2f, 0.1f, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    ExpectNear(hit.point, {0.2f, 0.1f, 2.5f}, 1e-5f);
}

TEST_F(RaycastTest, MovedObjectsAreHitWhereTheyAreNow) {
    auto& box = Box("box", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));

    // No frame in between: the query itself picks up the move.
    box.GetTransform().SetPosition({3, 0, 20});
    // The old place must be empty as well, not just the new one filled.
    EXPECT_FALSE(Physics::Raycast(kAlongZ, hit));
    ASSERT_TRUE(Physics::Raycast(Ray{{3, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);

    // Moving the parent moves the child's box; so does turning it.
    auto& parent = rt.CreateGameObject("parent").GetTransform();
    auto& child = Box("child", {0, 0, 0}, &parent);
    // Box placed the child in world space, so its offset from the parent is set here; the parent's
    // moves below then carry it along.
    child.GetTransform().SetLocalPosition({0, 0, 4});
    parent.SetPosition({0, 5, 0});
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 5, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, &child);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    // A quarter turn about y takes the child's local +z offset to world +x, so the old ray finds
    // nothing.
    parent.SetEulerAngles({0, 90, 0});  // the child now sits at +x
    EXPECT_EQ(FirstHit(Ray{{0, 5, 0}, {0, 0, 1}}), "");
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 5, 0}, {1, 0, 0}}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    ExpectNear(hit.normal, {-1, 0, 0});

    // Resizing reaches the world too.
    child.SetSize({1, 1, 3});
    child.SetCenter({0, 0, 1});
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 5, 0}, {1, 0, 0}}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);  // local z is world x; the box spans 3.5..6.5
    ASSERT_TRUE(Physics::Raycast(Ray{{10, 5, 0}, {-1, 0, 0}}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
}

// A sweep casts many rays in one frame and the world syncs poses once for all of them; a change
// anywhere up the chain between two of them must still reach the second.
TEST_F(RaycastTest, EveryQueryOfASweepSeesChangesMadeSinceThePreviousOne) {
    auto& grand = rt.CreateGameObject("grand").GetTransform();
    auto& parent = rt.CreateGameObject("parent", &grand).GetTransform();
    auto& box = Box("box", {0, 0, 10}, &parent);
    auto& other = rt.CreateGameObject("other").GetTransform();
    other.SetPosition({0, 2, 0});
    // A full frame first, so the world has already synced its poses before the changes start.
    rt.Step(1 / 60.0f);

    // One change and the ray that must notice it. A negative distance means that the ray must hit
    // nothing.
    struct Case {
        const char* change;
        std::function<void()> apply;
        Ray ray;
        float distance;
    };
    // The cases build on one another and must run in this order. Scaling z by 2 puts the box's
    // centre at 20 with a half depth of 1, hence 19. Reparenting with false keeps the local
    // offset, so the box lands at (0, 2, 10), off the ray at x = 1. The last case makes it 3 deep:
    // 10 - 1.5 = 8.5.
    const Case cases[] = {
        {"the grandparent moves",
         [&] {
             grand.SetPosition({1, 0, 0});
         },
         Ray{{1, 0, 0}, {0, 0, 1}}, 9.5f},
        {"the grandparent scales",
         [&] {
             grand.SetLocalScale({1, 1, 2});
         },
         Ray{{1, 0, 0}, {0, 0, 1}}, 19.0f},
        {"the box changes parent", [&] { box.GetTransform().SetParent(&other, false); },
         Ray{{1, 0, 0}, {0, 0, 1}}, -1},
        {"...and is found under it", [] {}, Ray{{0, 2, 0}, {0, 0, 1}}, 9.5f},
        {"its new parent moves",
         [&] {
             other.SetPosition({0, 4, 0});
         },
         Ray{{0, 4, 0}, {0, 0, 1}}, 9.5f},
        {"its size changes",
         [&] {
             box.SetSize({1, 1, 3});
         },
         Ray{{0, 4, 0}, {0, 0, 1}}, 8.5f},
    };
    RaycastHit hit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A query before the change, as the previous ray of the sweep.
        Physics::Raycast(Ray{{50, 50, 0}, {0, 0, 1}}, hit);
        c.apply();
        if (c.distance < 0) {
            EXPECT_EQ(FirstHit(c.ray), "");
        } else {
            ASSERT_TRUE(Physics::Raycast(c.ray, hit));
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        }
    }
}

// The entry point is the scaled centre minus half the absolute scaled depth. For "mirrored and
// stretched" the centre offset 1 becomes -2, so the middle is at 8, the half depth is 1 and the
// ray enters at 7. For "mirrored parent" the offset is -1 * 2 * 0.5 = -1, giving 9 - 1 = 8.
TEST_F(RaycastTest, ScaleIncludingNegativeScaleSizesAndPlacesTheBox) {
    struct Case {
        const char* what;
        glm::vec3 parentScale, scale, center;
        float hitZ;  // where a ray along +z through the box's middle enters it
    };
    const Case cases[] = {
        {"unit", {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 9.5f},
        {"doubled", {1, 1, 1}, {2, 2, 2}, {0, 0, 0}, 9.0f},
        {"mirrored z moves the centre", {1, 1, 1}, {1, 1, -1}, {0, 0, 1}, 8.5f},
        {"mirrored and stretched", {1, 1, 1}, {1, 1, -2}, {0, 0, 1}, 7.0f},
        {"mirrored x", {1, 1, 1}, {-1, 1, 1}, {0, 0, 0}, 9.5f},
        {"scaled parent", {1, 1, 3}, {1, 1, 1}, {0, 0, 0}, 8.5f},
        {"mirrored parent", {1, 1, -1}, {2, 2, 2}, {0, 0, 0.5f}, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& parent = rt.CreateGameObject("parent").GetTransform();
        parent.SetPosition({0, 0, 10});
        parent.SetLocalScale(c.parentScale);
        auto& go = rt.CreateGameObject("box", &parent);
        go.GetTransform().SetLocalScale(c.scale);
        go.AddComponent<BoxCollider>().SetCenter(c.center);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
        EXPECT_NEAR(hit.point.z, c.hitZ, 1e-4f);
        // Mirroring must not flip the normal: it still points back towards the ray.
        ExpectNear(hit.normal, {0, 0, -1});
        rt.Destroy(parent.GetGameObject());
        // Destruction takes effect at the end of the frame. Without this step the old box would
        // still be on the ray in the next case.
        rt.Step(0.016f);
    }

    // A doubled box is hit off its unit-size outline.
    auto& big = Box("big", {0, 0, 10});
    big.GetTransform().SetLocalScale({2, 2, 2});
    // At 0.9 from the axis the ray is inside the doubled half width of 1 but outside the plain
    // 0.5, so the same ray misses once the scale is back to 1.
    EXPECT_EQ(FirstHit(Ray{{0.9f, -0.9f, 0}, {0, 0, 1}}), "big");
    big.GetTransform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(FirstHit(Ray{{0.9f, -0.9f, 0}, {0, 0, 1}}), "");
}

// After the quarter turn about z, the box's local x lies along the parent's y, so that is the side
// stretched to 3. Applying the parent's scale to the same-named local axis would make the box 3
// wide instead, and both rays below would give the opposite answer.
TEST_F(RaycastTest, RotatedChildOfAStretchedParentTakesTheStretchAlongTheRightAxis) {
    auto& parent = rt.CreateGameObject("parent").GetTransform();
    parent.SetPosition({0, 0, 10});
    parent.SetLocalScale({1, 3, 1});
    auto& box = Box("box", {0, 0, 10}, &parent);
    box.GetTransform().SetLocalEulerAngles({0, 0, 90});
    // The box lies along the parent's y axis: 3 tall, 1 wide in the world.
    EXPECT_EQ(FirstHit(Ray{{0, 1.4f, 0}, {0, 0, 1}}), "box");
    EXPECT_EQ(FirstHit(Ray{{0.6f, 0, 0}, {0, 0, 1}}), "");
}

TEST_F(RaycastTest, MeshCollidersAreHitOnBothFaces) {
    auto quad = Quad();
    auto& go = rt.CreateGameObject("quad");
    go.GetTransform().SetPosition({0, 0, 10});
    auto& collider = go.AddComponent<MeshCollider>(quad);
    ASSERT_TRUE(collider.InWorld());

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0.5f, 0.5f, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, &collider);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
    ExpectNear(hit.normal, {0, 0, -1});
    ASSERT_TRUE(Physics::Raycast(Ray{{0.5f, 0.5f, 30}, {0, 0, -1}}, hit));
    EXPECT_NEAR(hit.distance, 20.0f, 1e-4f);
    // Hit from behind, the same flat quad reports the opposite normal: it is turned to face the
    // ray's origin.
    ExpectNear(hit.normal, {0, 0, 1});
    EXPECT_EQ(FirstHit(Ray{{1.2f, 0, 0}, {0, 0, 1}}), "");

    // Scaled with the object, and moved.
    go.GetTransform().SetLocalScale({2, 2, -1});
    // The corners now reach out to 2, so 1.8 is a hit where 1.2 missed before. The negative z
    // scale must not make the flat mesh vanish.
    EXPECT_EQ(FirstHit(Ray{{1.8f, -1.8f, 0}, {0, 0, 1}}), "quad");
    go.GetTransform().SetPosition({0, 0, 5});
    ASSERT_TRUE(Physics::Raycast(Ray{{1.8f, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
}

TEST_F(RaycastTest, MeshNormalsAccountForNonUniformScale) {
    // A slope in the plane x + z = 0; stretching x by 2 makes it x / 2 + z = 0, whose normal
    // leans less towards x than the unscaled triangle's.
    auto slope = std::make_shared<Engine::Mesh>();
    slope->positions = {{-1, -1, 1}, {-1, 1, 1}, {1, 1, -1}, {1, -1, -1}};
    slope->indices = {0, 1, 2, 0, 2, 3};
    auto& go = rt.CreateGameObject("slope");
    go.GetTransform().SetLocalScale({2, 1, 1});
    go.AddComponent<MeshCollider>(slope);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{1, 0, -10}, {0, 0, 1}}, hit));
    // On the stretched plane x / 2 + z = 0, x = 1 gives z = -0.5.
    ExpectNear(hit.point, {1, 0, -0.5f});
    // The plane's normal is (0.5, 0, 1). It is negated because the ray comes from -z and the
    // reported normal faces it.
    ExpectNear(hit.normal, -glm::normalize(glm::vec3(0.5f, 0, 1)));
}

// Two objects use one mesh with different turns and scales. Asking for its shape twice must give
// the same one, and each object must still be hit according to its own transform.
TEST_F(RaycastTest, MeshShapesAreSharedPerMesh) {
    auto cube = Cube();
    auto& a = rt.CreateGameObject("a");
    a.GetTransform().SetPosition({0, 0, 10});
    a.GetTransform().SetEulerAngles({0, 0, 45});
    a.AddComponent<MeshCollider>(cube);
    auto& b = rt.CreateGameObject("b");
    b.GetTransform().SetPosition({5, 0, 10});
    b.GetTransform().SetLocalScale({1, 1, 4});
    b.AddComponent<MeshCollider>(cube);

    auto& world = rt.Module<Engine::PhysicsWorld>();
    EXPECT_EQ(world.MeshShape(cube), world.MeshShape(cube));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.gameObject, &a);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    // Turned 45 degrees about z, its corner reaches out to 0.5 * sqrt(2) along y.
    EXPECT_EQ(FirstHit(Ray{{0, 0.65f, 0}, {0, 0, 1}}), "a");
    ASSERT_TRUE(Physics::Raycast(Ray{{5, 0, 0}, {0, 0, 1}}, hit));
    // Stretched by 4, the cube has a half depth of 2, so its front face is at 10 - 2 = 8.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);

    // A cube's ray crosses two faces; RaycastAll reports the collider once, at the nearer one.
    auto all = Physics::RaycastAll(Ray{{5, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NEAR(all[0].distance, 8.0f, 1e-4f);
}

TEST_F(RaycastTest, MeshesWithoutTrianglesStayOutOfTheWorld) {
    Engine::LogCapture cap;
    auto empty = std::make_shared<Engine::Mesh>();
    empty->name = "empty";
    auto& go = rt.CreateGameObject("m");
    auto& collider = go.AddComponent<MeshCollider>(empty);
    EXPECT_FALSE(collider.InWorld());
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, "no triangles"));

    auto broken = Quad();
    // The quad has four vertices, so index 99 points past them. Such a mesh is refused with an
    // error, whereas an empty one only gives a warning.
    broken->indices.back() = 99;
    collider.SetMesh(broken);
    EXPECT_FALSE(collider.InWorld());
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "index past its vertices"));

    // The same collider enters the world once it is given a usable mesh, so an earlier refusal is
    // not final.
    collider.SetMesh(Quad());
    go.GetTransform().SetPosition({0, 0, 3});
    EXPECT_TRUE(collider.InWorld());
    EXPECT_EQ(FirstHit(kAlongZ), "m");
}

TEST_F(RaycastTest, RaycastAllIsSortedAndRespectsTheFilters) {
    // Created out of order on purpose: the entry distances are a 4.5, t 7.5, b 10 and c 14.5, so
    // "abc" can only come from sorting. The limit of 12 then drops c.
    Box("c", {0, 0, 15});
    Box("a", {0, 0, 5});
    Box("t", {0, 0, 8}).SetIsTrigger(true);
    auto& quad = rt.CreateGameObject("b");
    quad.GetTransform().SetPosition({0, 0, 10});
    quad.AddComponent<MeshCollider>(Quad());

    auto names = [](const std::vector<RaycastHit>& hits) {
        std::string s;
        for (const auto& h : hits) s += h.gameObject->Name();
        return s;
    };
    EXPECT_EQ(names(Physics::RaycastAll(kAlongZ)), "abc");
    EXPECT_EQ(names(Physics::RaycastAll(kAlongZ, Physics::kNoLimit, true)), "atbc");
    EXPECT_EQ(names(Physics::RaycastAll(kAlongZ, 12.0f)), "ab");
}

TEST_F(RaycastTest, ACameraRayThroughTheScreenCentreHitsWhatIsStraightAhead) {
    auto& cam = rt.CreateGameObject("Main Camera");
    cam.GetTransform().SetPosition({0, 8, -6});
    // The pitch has sine 0.8 and cosine 0.6, so 10 units forward lead from (0, 8, -6) by (0, -8,
    // 6) to the origin.
    cam.GetTransform().SetEulerAngles({53.130102f, 0, 0});  // looking at the origin, 10 away
    cam.AddComponent<Engine::Camera>();
    Box("target", {0, 0, 0});
    Box("aside", {3, 0, 0});

    Engine::Camera* main = Engine::Camera::Main();
    ASSERT_NE(main, nullptr);
    RaycastHit hit;
    // Pixel (540, 960) is the middle of a 1080 by 1920 screen.
    ASSERT_TRUE(Physics::Raycast(main->ScreenPointToRay({540, 960}), hit));
    EXPECT_EQ(hit.gameObject->Name(), "target");
    // The point where the ray meets the box projects back onto the screen centre.
    const glm::vec3 back = main->WorldToScreenPoint(hit.point);
    EXPECT_NEAR(back.x, 540.0f, 0.01f);
    EXPECT_NEAR(back.y, 960.0f, 0.01f);
    // The reverse trip: project a world point to the screen, then cast a ray through that pixel
    // and expect the box standing there.
    const glm::vec3 aside = main->WorldToScreenPoint({3, 0, 0});
    ASSERT_TRUE(Physics::Raycast(main->ScreenPointToRay({aside.x, aside.y}), hit));
    EXPECT_EQ(hit.gameObject->Name(), "aside");
}

TEST_F(RaycastTest, DestroyedCollidersLeaveTheWorldAtTheEndOfTheFrame) {
    auto& first = Box("first", {0, 0, 5});
    auto& second = Box("second", {0, 0, 10});
    Box("third", {0, 0, 15});
    auto& world = rt.Module<Engine::PhysicsWorld>();
    EXPECT_EQ(world.ColliderCount(), 3u);

    // Destruction is deferred: the object is still there to hit until the frame ends.
    rt.Destroy(first.GetGameObject());
    EXPECT_EQ(FirstHit(kAlongZ), "first");
    rt.Step(0.016f);
    EXPECT_EQ(FirstHit(kAlongZ), "second");

    // A collider removed from a live object goes as well.
    rt.Destroy(second);
    rt.Step(0.016f);
    EXPECT_EQ(FirstHit(kAlongZ), "third");
    EXPECT_EQ(world.ColliderCount(), 1u);
}

// Uses a second runtime so that it can be torn down inside the test while a box and a mesh
// collider are still registered.
TEST_F(RaycastTest, TheRuntimeCanGoWithCollidersStillInTheWorld) {
    auto rt2 = std::make_unique<Runtime>();
    auto& go = rt2->CreateGameObject("box");
    go.AddComponent<BoxCollider>();
    go.AddComponent<MeshCollider>(Cube());
    rt2->Step(0.02f);
    rt2.reset();
    // There is no value to compare: the test passes by getting here, and a teardown in the wrong
    // order would show as a crash.
    SUCCEED();
}

}  // namespace
