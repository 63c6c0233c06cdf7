/*
 * Gathers frames from small scenes and checks the contact shadows in them, both those shaped by a
 * mesh's outline and the round blob used in their place. The first test samples a ShadowMask
 * straight from a mesh; the others build a Runtime with a camera and casters, call
 * RenderSystem::Gather and read LastFrame. The helpers pick the shadow batches out of that frame
 * by material name, and tests tell blob from outline by the texture's name. Gather must come
 * before LastFrame is read, since it fills the frame and also moves mask building forward.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadows.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShadowCaster.h"
#include "engine/render/ShadowMask.h"

namespace {

using namespace Engine;

// Keeps the batches in draw order and skips those without a material. The pointers lead into f's
// own array, so use them before the next Gather rewrites the frame.
std::vector<const DrawBatch*> ShadowBatches(const RenderFrame& f) {
    std::vector<const DrawBatch*> out;
    for (std::size_t i = 0; i < f.transparentCount; ++i) {
        if (f.transparent[i].material && f.transparent[i].material->Name() == "ContactShadow")
            out.push_back(&f.transparent[i]);
    }
    return out;
}

// Matches by texture identity, not by name or content, so a rebuilt but equal mask would not be
// found. Returns nullptr when no shadow batch uses the texture.
const DrawBatch* BatchWithTexture(const RenderFrame& f, const TexturePtr& texture) {
    for (const DrawBatch* b : ShadowBatches(f)) {
        if (b->material->MainTexture() == texture) return b;
    }
    return nullptr;
}

// The mask's strength (0 to 1) at a point of the mesh's local x-y plane.
float AlphaAt(const ShadowMask& mask, glm::vec2 local) {
    const Texture& t = *mask.GetTexture();
    // Center and Size give the mask's rectangle in mesh units, so this maps its low corner to 0
    // and its high corner to 1. With size 4 centred on 1.5 the low edge is -0.5, and a point at
    // 2.5 lands at 0.75.
    const glm::vec2 uv = (local - (mask.Center() - 0.5f * mask.Size())) / mask.Size();
    // A uv of exactly 1 would index one past the last column, and points off the mask fall further
    // out still. Clamping makes both read the nearest border texel.
    const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(t.Width())), 0, t.Width() - 1);
    const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(t.Height())), 0, t.Height() - 1);
    // Pixels hold four bytes per texel with alpha last, hence the times 4 plus 3. Row 0 is the
    // low-y edge.
    return static_cast<float>(t.Pixels()[static_cast<std::size_t>((y * t.Width() + x) * 4 + 3)]) / 255.0f;
}

// An L: a 3x3 square missing its top-right 2x2.
MeshPtr LPlate() {
    // The corners run counter-clockwise. The pivot is the outer corner at (0, 0), so the middle of
    // the bounds is (1.5, 1.5), an offset that the placement tests below have to allow for.
    return MeshFactory::ExtrudedPlate(Outline2D({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}));
}

TEST(ContactShadowsTest, MaskFollowsTheOutlineAndFillsSeatedHoles) {
    const MeshPtr l = LPlate();
    // The hole's middle is 0.8 from the nearest solid part, far beyond the 0.05 given to Build, so
    // it can be dark there because the hole was filled and not because the edge bled inwards.
    const MeshPtr holed =
        MeshFactory::ExtrudedPlate(Outline2D::Rectangle({3, 3}), 0.2f, 0.04f, 2, {}, {{{0.0f, 0.0f}, 0.8f}});
    const MeshPtr heart = MeshFactory::ExtrudedPlate(Outline2D::Heart({3, 3}));
    struct Case {
        const char* what;
        MeshPtr mesh;
        glm::vec2 at;
        bool dark;
    };
    const Case cases[] = {
        {"inside the L's foot", l, {2.5f, 0.5f}, true},
        {"inside the L's stem", l, {0.5f, 2.5f}, true},
        {"the corner the L leaves open", l, {2.3f, 2.3f}, false},
        {"just inside the L's inner corner", l, {0.8f, 0.8f}, true},
        {"past the L's outer edge", l, {-0.4f, 1.5f}, false},
        {"over a hole through the plate", holed, {0.0f, 0.0f}, true},
        {"in the heart's middle", heart, {0.0f, 0.0f}, true},
        {"above the heart's notch", heart, {0.0f, 1.45f}, false},
        {"a corner of the heart's bounds", heart, {1.4f, -1.4f}, false},
    };
    for (const Case& c : cases) {
        const ShadowMask mask = ShadowMask::Build(*c.mesh, 0.05f);
        const float a = AlphaAt(mask, c.at);
        if (c.dark) {
            // The gap between 0.8 and 0.1 leaves the soft edge unjudged, so a case's point has to
            // lie clear of the outline. The L's inner corner case, for one, is about 0.28 from the
            // corner at (1, 1).
            EXPECT_GT(a, 0.8f) << c.what;
        } else {
            EXPECT_LT(a, 0.1f) << c.what;
        }
    }
    // The blur needs room: the mask's border is clear all round.
    const ShadowMask mask = ShadowMask::Build(*l, 0.1f);
    const Texture& t = *mask.GetTexture();
    // Zero has to be exact here: AlphaAt clamps, so a point above or below the mask takes its
    // value from these rows.
    for (int x = 0; x < t.Width(); ++x) {
        EXPECT_EQ(t.Pixels()[static_cast<std::size_t>(x * 4 + 3)], 0) << "bottom row, x " << x;
        EXPECT_EQ(t.Pixels()[static_cast<std::size_t>(((t.Height() - 1) * t.Width() + x) * 4 + 3)], 0)
            << "top row, x " << x;
    }
}

// Five casters reduce to three batches: the two Ls share one, the heart has its own, and the L
// with a footprint joins the caster without a mesh on the blob.
TEST(ContactShadowsTest, CastersShareTheirMeshsShadowAndAFootprintKeepsTheBlob) {
    Runtime rt;
    rt.CreateGameObject("Main Camera").AddComponent<Camera>();
    auto material = std::make_shared<Material>();
    const MeshPtr l = LPlate();
    const MeshPtr heart = MeshFactory::ExtrudedPlate(Outline2D::Heart({2, 2}));
    // A footprint left at zero lets the mesh's outline shape the shadow; a non-zero one asks for
    // the blob even though the object has a mesh.
    auto cast = [&](const char* name, const MeshPtr& mesh, glm::vec2 footprint = {}) -> GameObject& {
        GameObject& o = rt.CreateGameObject(name);
        o.AddComponent<MeshRenderer>(mesh, material);
        o.AddComponent<ShadowCaster>(footprint);
        return o;
    };
    cast("L one", l);
    cast("heart", heart);
    cast("L two", l);
    cast("L with a footprint", l, {1, 1});
    GameObject& plain = rt.CreateGameObject("no mesh");
    plain.AddComponent<ShadowCaster>();

    RenderSystem::Get().Gather();
    const std::vector<const DrawBatch*> batches = ShadowBatches(RenderSystem::Get().LastFrame());
    ASSERT_EQ(batches.size(), 3u) << "one batch per mesh and one for the blobs";
    const DrawBatch* blob = nullptr;
    const DrawBatch* pair = nullptr;
    const DrawBatch* single = nullptr;
    for (const DrawBatch* b : batches) {
        if (b->material->MainTexture()->Name() == "contact-shadow") {
            blob = b;
        } else {
            (b->instances.size() == 2 ? pair : single) = b;
        }
    }
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->instances.size(), 2u) << "the caster with a footprint and the one without a mesh";
    ASSERT_NE(pair, nullptr) << "both L casters in one batch";
    ASSERT_NE(single, nullptr) << "the heart in its own";
    EXPECT_NE(pair->material->MainTexture(), single->material->MainTexture());
    // Keep the texture itself, because pair points into a frame that the next Gather rewrites.
    const TexturePtr lTexture = pair->material->MainTexture();

    // The mask is built once: later frames draw with the very same texture, unchanged.
    const std::uint32_t version = lTexture->Version();
    rt.Step(0.016f);
    RenderSystem::Get().Gather();
    const DrawBatch* again = BatchWithTexture(RenderSystem::Get().LastFrame(), lTexture);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->instances.size(), 2u);
    // Finding the batch by texture proves the object is the same; the version shows its content
    // was not written again.
    EXPECT_EQ(lTexture->Version(), version);
}

TEST(ContactShadowsTest, ANewLevelsPiecesGetTheirShapedShadowsAFewAFrameWithABlobMeanwhile) {
    Runtime rt;
    rt.CreateGameObject("Main Camera").AddComponent<Camera>();
    auto material = std::make_shared<Material>();
    // One more than two full frames' worth, so the third frame has a single mask left to build. If
    // the limit were 4, there would be 9 pieces and the shaped counts would run 4, 8, 9.
    const int pieces = 2 * ContactShadows::kOutlinesPerFrame + 1;
    std::vector<MeshPtr> meshes;
    for (int i = 0; i < pieces; ++i) {
        // Each piece has its own mesh and width, so none can borrow another's mask and get past
        // the limit.
        meshes.push_back(MeshFactory::ExtrudedPlate(Outline2D::Rectangle({1.0f + 0.1f * i, 1.0f})));
        GameObject& o = rt.CreateGameObject("piece");
        o.AddComponent<MeshRenderer>(meshes.back(), material);
        o.AddComponent<ShadowCaster>();
    }
    // Counts instances rather than batches, leaving out those still drawn with the blob.
    auto shaped = [] {
        std::size_t n = 0;
        for (const DrawBatch* b : ShadowBatches(RenderSystem::Get().LastFrame())) {
            if (b->material->MainTexture()->Name() != "contact-shadow") n += b->instances.size();
        }
        return n;
    };
    // Gather is called without a Step in between, so it is the gathering itself that renews the
    // allowance of new masks.
    for (int frame = 1; frame <= 3; ++frame) {
        RenderSystem::Get().Gather();
        std::size_t instances = 0;
        for (const DrawBatch* b : ShadowBatches(RenderSystem::Get().LastFrame()))
            instances += b->instances.size();
        EXPECT_EQ(instances, static_cast<std::size_t>(pieces)) << "every piece casts, from the first frame";
        EXPECT_EQ(shaped(),
                  static_cast<std::size_t>(std::min(pieces, frame * ContactShadows::kOutlinesPerFrame)));
    }
}

// Runs the same scene with the blob and with the outline, since both must follow the same rules
// for height, size, strength and offset.
TEST(ContactShadowsTest, LiftedCasterThrowsALargerFainterShadowOnThePlane) {
    const MeshPtr l = LPlate();
    for (bool outline : {false, true}) {
        SCOPED_TRACE(outline ? "outline shadow" : "blob shadow");
        Runtime rt;
        GameObject& camera = rt.CreateGameObject("Main Camera");
        // The camera looks along +z, so a larger z is further away and a lifted piece has a
        // smaller z than a resting one.
        camera.GetTransform().SetLocalPosition({0, 0, -10});
        camera.AddComponent<Camera>();
        // The table lies 0.5 behind what rests on it, which sits at z = 0.
        ContactShadows::Get().SetPlaneZ(0.5f);
        ContactShadows::Get().SetRestDepth(0.5f);
        auto material = std::make_shared<Material>();
        auto cast = [&](const char* name, glm::vec3 at) {
            GameObject& o = rt.CreateGameObject(name);
            o.GetTransform().SetLocalPosition(at);
            if (outline) {
                o.AddComponent<MeshRenderer>(l, material);
                o.AddComponent<ShadowCaster>();
            } else {
                o.AddComponent<ShadowCaster>(glm::vec2(2, 2));
            }
        };
        // With the plane at 0.5, the resting caster is 0.5 in front of it, which is exactly the
        // rest depth, and the lifted one is 1.7 in front, so 1.2 counts as lift.
        const glm::vec3 restAt(-2, 1, 0), liftAt(3, 0, -1.2f);
        cast("resting", restAt);
        cast("lifted", liftAt);
        cast("behind the table", {0, 0, 1.0f});

        RenderSystem::Get().Gather();
        const RenderFrame& frame = RenderSystem::Get().LastFrame();
        const std::vector<const DrawBatch*> batches = ShadowBatches(frame);
        ASSERT_EQ(batches.size(), 1u);
        const DrawBatch* b = batches[0];
        ASSERT_EQ(b->instances.size(), 2u) << "nothing behind the table casts onto it";
        // Instances come in the order the casters were created, resting before lifted, and colors
        // runs parallel to them.
        const glm::mat4& rest = b->instances[0];
        const glm::mat4& lift = b->instances[1];
        EXPECT_NEAR(rest[3].z, 0.5f, 0.01f);
        EXPECT_NEAR(lift[3].z, 0.5f, 0.01f);
        // Column 0 of an instance matrix is the shadow's x axis scaled by its width, so its length
        // compares sizes; column 3 above is its position.
        EXPECT_GT(glm::length(glm::vec3(lift[0])), 1.2f * glm::length(glm::vec3(rest[0])));
        EXPECT_LT(b->colors[1].a, 0.8f * b->colors[0].a);

        // Seen from the camera, a resting shadow lies right under its caster: the eye, the caster's
        // middle and the shadow's middle line up, though the table is further away. Lifted, the
        // shadow falls well off along the light.
        const glm::vec3 middle = outline ? glm::vec3(1.5f, 1.5f, 0) : glm::vec3(0.0f);
        // Projects onto the view by dividing by the distance from the eye at z = -10. A blob
        // caster at x = -2 is seen at -2 / 10 = -0.2, so its shadow, 10.5 away on the table, must
        // sit near x = -2.1 to line up.
        auto seen = [](glm::vec3 p) { return glm::vec2(p) / (p.z + 10.0f); };
        // Multiplying by 10 turns the view offset back into world units at z = 0, so the 0.05
        // limit below is a distance at the caster.
        const float restOff = glm::distance(seen(glm::vec3(rest[3])), seen(restAt + middle)) * 10.0f;
        const glm::vec2 liftOff = glm::vec2(lift[3]) - glm::vec2(liftAt + middle);
        EXPECT_LT(restOff, 0.05f);
        EXPECT_GT(glm::length(liftOff), 0.5f);
        // A positive dot product means the shadow moved with the light and not against it.
        EXPECT_GT(glm::dot(liftOff, glm::vec2(frame.lightDirection)), 0.0f);
    }
}

TEST(ContactShadowsTest, OutlineShadowTurnsAndMirrorsWithItsCaster) {
    Runtime rt;
    rt.CreateGameObject("Main Camera").AddComponent<Camera>();
    auto material = std::make_shared<Material>();
    const MeshPtr l = LPlate();
    struct Case {
        const char* what;
        glm::vec3 euler;
        glm::vec2 xAxis;  // where the mask's x axis points on the table
        glm::vec2 yAxis;
    };
    const Case cases[] = {
        {"unturned", {0, 0, 0}, {1, 0}, {0, 1}},
        {"a quarter turn on the table", {0, 0, 90}, {0, 1}, {-1, 0}},
        {"turned over about y", {0, 180, 0}, {-1, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        GameObject& o = rt.CreateGameObject(c.what);
        // Placed on the plane itself, the caster has no height to speak of, so its own transform
        // predicts the shadow's position within the tolerance below.
        o.GetTransform().SetLocalPosition({0, 0, ContactShadows::Get().PlaneZ()});
        o.GetTransform().SetLocalEulerAngles(c.euler);
        o.AddComponent<MeshRenderer>(l, material);
        auto& caster = o.AddComponent<ShadowCaster>();
        RenderSystem::Get().Gather();
        const std::vector<const DrawBatch*> batches = ShadowBatches(RenderSystem::Get().LastFrame());
        ASSERT_EQ(batches.size(), 1u) << c.what;
        const glm::mat4& m = batches[0]->instances[0];
        // The columns carry the mask's size, so they are normalized first; a dot product above
        // 0.99 allows about 8 degrees of error.
        EXPECT_GT(glm::dot(glm::normalize(glm::vec2(m[0])), c.xAxis), 0.99f) << c.what;
        EXPECT_GT(glm::dot(glm::normalize(glm::vec2(m[1])), c.yAxis), 0.99f) << c.what;
        // The L's far corner lands where the caster takes it.
        const glm::vec2 corner =
            glm::vec2(o.GetTransform().LocalToWorldMatrix() * glm::vec4(1.5f, 1.5f, 0.0f, 1.0f));
        // The point (1.5, 1.5) is the middle of the L's bounds, where the mask is centred. The
        // quarter turn and the turn about y both take it to (-1.5, 1.5), so the axis checks above
        // are what tell those cases apart.
        EXPECT_LT(glm::distance(glm::vec2(m[3]), corner), 0.06f) << c.what;
        // Without this the next case would gather this shadow too, and a single batch's first
        // instance would be the wrong caster.
        caster.SetEnabled(false);
    }
}

TEST(ContactShadowsTest, DisabledCasterCastsNothing) {
    Runtime rt;
    rt.CreateGameObject("Main Camera").AddComponent<Camera>();
    auto& c = rt.CreateGameObject("c").AddComponent<ShadowCaster>(glm::vec2(1, 1));
    c.SetEnabled(false);
    RenderSystem::Get().Gather();
    EXPECT_TRUE(ShadowBatches(RenderSystem::Get().LastFrame()).empty());
    // Enabled again before it is destroyed, so that the empty frame and zero count below come from
    // the destruction and not from the earlier disabling.
    c.SetEnabled(true);
    rt.Destroy(c.GetGameObject());
    rt.Step(0.016f);
    RenderSystem::Get().Gather();
    EXPECT_TRUE(ShadowBatches(RenderSystem::Get().LastFrame()).empty());
    // An empty frame alone would not reveal a destroyed caster that is still registered.
    EXPECT_EQ(ContactShadows::Get().CasterCount(), 0);
}

}  // namespace
