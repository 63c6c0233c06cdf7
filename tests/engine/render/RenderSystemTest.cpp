/*
 * Checks how renderers are gathered into instanced batches: one per mesh, material and mirroring,
 * ordered by the material's queue, with transparent ones counted apart. A test adds renderers to
 * the fixture's runtime, then either steps it and reads LastStats, or calls Gather and reads
 * LastFrame without a step. Both are reached through RenderSystem::Get(), so a result stands only
 * until the next gather or step. The opaque list is read up to opaqueCount, except where the kept
 * storage itself is compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace {

using namespace Engine;

// Each call makes a new mesh object. Two calls give equal geometry but different pointers, which
// the tests use to show that batches go by mesh identity, not by content.
MeshPtr Triangle() {
    auto m = std::make_shared<Mesh>();
    m->positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m->indices = {0, 1, 2};
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() { rt.CreateGameObject("Main Camera").AddComponent<Camera>(); }
    MeshRenderer& Add(const MeshPtr& mesh, const MaterialPtr& mat, glm::vec3 scale = glm::vec3(1)) {
        auto& go = rt.CreateGameObject("r");
        go.GetTransform().SetLocalScale(scale);
        return go.AddComponent<MeshRenderer>(mesh, mat);
    }
    static MaterialPtr Queued(int queue) {
        auto mat = std::make_shared<Material>();
        mat->SetRenderQueue(queue);
        return mat;
    }
    Runtime rt;
};

// The 300 copies of one mesh make one draw; the last renderer has an equal mesh but another
// object, so it makes a second. Each mesh has one triangle, so triangles equal instances: 300 + 1
// = 301.
TEST_F(RenderSystemTest, RepeatedMeshesShareOneDrawCall) {
    auto tri = Triangle();
    auto mat = std::make_shared<Material>();
    for (int i = 0; i < 300; ++i) Add(tri, mat);
    Add(Triangle(), mat);
    rt.Step(0.016f);
    const auto& stats = RenderSystem::Get().LastStats();
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.instances, 301);
    EXPECT_EQ(stats.triangles, 301);
}

TEST_F(RenderSystemTest, MirroredTransparentAndDisabledRenderersAreSeparated) {
    auto tri = Triangle();
    auto mat = std::make_shared<Material>();
    auto glass = std::make_shared<Material>();
    glass->SetTransparent(true);
    Add(tri, mat);
    Add(tri, mat, {1, 1, -1});  // a popped dome: mirrored, its own batch
    Add(tri, glass);
    // Hidden and gone share mesh and material with the first batch, so either one slipping through
    // would raise its instance count from 1.
    auto& hidden = Add(tri, mat);
    hidden.SetEnabled(false);
    auto& gone = Add(tri, mat);
    gone.GetGameObject().SetActive(false);
    RenderSystem::Get().Gather();
    const auto& f = RenderSystem::Get().LastFrame();
    ASSERT_EQ(f.opaqueCount, 2u);
    EXPECT_FALSE(f.opaque[0].mirrored);
    EXPECT_TRUE(f.opaque[1].mirrored);
    EXPECT_EQ(f.opaque[0].instances.size(), 1u);
    EXPECT_EQ(f.transparentCount, 1u);
}

TEST_F(RenderSystemTest, OwnMaterialCopiesSharedOneOnce) {
    auto tri = Triangle();
    auto shared = std::make_shared<Material>();
    auto& a = Add(tri, shared);
    auto& b = Add(tri, shared);
    shared->SetTexture(Material::kBaseMap, Texture::Solid(1, 2, 3));
    EXPECT_EQ(a.SharedMaterial()->MainTexture(), b.SharedMaterial()->MainTexture())
        << "a shared change shows on both";
    // The first call gives the renderer its own copy and later calls return that same copy, so the
    // address holds still. SharedMaterial() then returns the copy too, which is why the two
    // renderers differ at the end.
    Material& own = a.OwnMaterial();
    EXPECT_EQ(&own, &a.OwnMaterial());
    own.SetColor({1, 0, 0, 1});
    EXPECT_EQ(shared->Color(), glm::vec4(1));
    EXPECT_NE(a.SharedMaterial(), b.SharedMaterial());
}

TEST_F(RenderSystemTest, DestroyedRendererLeavesTheFrame) {
    auto tri = Triangle();
    auto mat = std::make_shared<Material>();
    auto& r = Add(tri, mat);
    rt.Destroy(r.GetGameObject());
    // Destruction takes effect in the course of a step, so the first one may still draw the
    // object; the second leaves a frame without it.
    rt.Step(0.016f);
    rt.Step(0.016f);
    EXPECT_EQ(RenderSystem::Get().RendererCount(), 0);
    EXPECT_EQ(RenderSystem::Get().LastStats().drawCalls, 0);
}

}  // namespace

namespace {

// Bubbles turning mirrored one by one move between the two batches of their mesh and material, and
// shift the batches after them along the list: all of that fits in the storage kept from the first
// frames, so a frame where renderers only turn over makes no new batch storage.
TEST_F(RenderSystemTest, RenderersTurningMirroredReuseTheBatchStorageKept) {
    auto tri = Triangle();
    auto first = Queued(1);
    auto second = Queued(2);
    std::vector<MeshRenderer*> a, b;
    for (int i = 0; i < 40; ++i) a.push_back(&Add(tri, first));
    for (int i = 0; i < 40; ++i) b.push_back(&Add(tri, second));
    auto turn = [](const std::vector<MeshRenderer*>& rs, std::size_t from, std::size_t to, float z) {
        for (std::size_t i = from; i < to; ++i) rs[i]->GetTransform().SetLocalScale({1, 1, z});
    };
    const auto& f = RenderSystem::Get().LastFrame();
    auto storage = [&f] {
        std::set<const void*> out;
        // Takes the whole list, past opaqueCount too, so storage held by unused entries counts. A
        // set ignores which entry holds an address: trading storage between batches passes, a new
        // address does not.
        for (const DrawBatch& batch : f.opaque)
            out.insert({batch.instances.data(), batch.uvTransforms.data()});
        return out;
    };
    RenderSystem::Get().Gather();
    RenderSystem::Get().Gather();
    const std::set<const void*> kept = storage();

    using Batches = std::vector<std::pair<bool, std::size_t>>;  // mirrored and instances, in order
    struct Step {
        const char* what;
        std::function<void()> change;
        Batches expected;
    };
    // Each step starts from the state the one before left. After the third, the first material has
    // no plain renderer, so its plain batch vanishes and the second material's batches move from
    // places 2 and 3 to 1 and 2; the fourth brings that plain batch back in front and moves them
    // down again.
    const Step steps[] = {
        {"the first of one group", [&] { turn(a, 0, 1, -1); }, {{false, 39}, {true, 1}, {false, 40}}},
        {"the first of the other",
         [&] { turn(b, 0, 1, -1); },
         {{false, 39}, {true, 1}, {false, 39}, {true, 1}}},
        {"all of one group", [&] { turn(a, 1, 40, -1); }, {{true, 40}, {false, 39}, {true, 1}}},
        {"one back", [&] { turn(a, 0, 1, 1); }, {{false, 1}, {true, 39}, {false, 39}, {true, 1}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        RenderSystem::Get().Gather();
        Batches seen;
        for (std::size_t i = 0; i < f.opaqueCount; ++i)
            seen.emplace_back(f.opaque[i].mirrored, f.opaque[i].instances.size());
        EXPECT_EQ(seen, step.expected);
        EXPECT_EQ(storage(), kept);
    }
}

// The draw order of one frame is reused for the next while it still holds; whatever changes the
// order between frames must still show in the batches.
TEST_F(RenderSystemTest, BatchesFollowChangesToTheDrawOrderBetweenFrames) {
    auto tri = Triangle();
    auto first = Queued(1);
    auto second = Queued(2);
    MeshRenderer& a = Add(tri, first);
    MeshRenderer& b = Add(tri, second);
    Add(tri, first);
    auto queues = [] {
        RenderSystem::Get().Gather();
        const auto& f = RenderSystem::Get().LastFrame();
        std::vector<std::pair<int, std::size_t>> out;  // queue and instances of each opaque batch
        for (std::size_t i = 0; i < f.opaqueCount; ++i)
            out.emplace_back(f.opaque[i].material->RenderQueue(), f.opaque[i].instances.size());
        return out;
    };
    using Batches = std::vector<std::pair<int, std::size_t>>;
    ASSERT_EQ(queues(), (Batches{{1, 2}, {2, 1}}));
    ASSERT_EQ(queues(), (Batches{{1, 2}, {2, 1}}));  // unchanged

    second->SetRenderQueue(0);
    EXPECT_EQ(queues(), (Batches{{0, 1}, {1, 2}}));
    a.GetTransform().SetLocalScale({1, 1, -1});  // mirrored: after the plain ones of its material
    // queues() runs only for its gather and its result is dropped; the frame is read after it
    // because the comma operator evaluates left to right.
    const auto& f = (queues(), RenderSystem::Get().LastFrame());
    ASSERT_EQ(f.opaqueCount, 3u);
    EXPECT_FALSE(f.opaque[1].mirrored);
    EXPECT_TRUE(f.opaque[2].mirrored);
    // One gone and one new in the same frame: the same count, another order.
    rt.Destroy(b.GetGameObject());
    rt.Step(0.016f);
    auto late = Queued(-5);
    Add(tri, late);
    // The new material leads with -5; the two batches of queue 1 are the plain renderer and the
    // mirrored one, split since the scale change above.
    EXPECT_EQ(queues(), (Batches{{-5, 1}, {1, 1}, {1, 1}}));
}

}  // namespace

namespace {

// Frame after frame of small random changes, each gather checked against what the renderers ask
// for: one batch per material, mesh and mirroring, in queue order, holding every such renderer.
TEST_F(RenderSystemTest, BatchesMatchTheRenderersAfterManyRandomChanges) {
    std::mt19937 random(11);
    // Gives an index from 0 to n - 1; n must not be 0, as n - 1 would wrap round.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const MeshPtr meshes[] = {Triangle(), Triangle()};
    std::vector<MaterialPtr> materials;
    for (int q = 0; q < 3; ++q) {
        materials.push_back(Queued(q * 10));
    }
    std::vector<MeshRenderer*> renderers;
    auto addOne = [&] { renderers.push_back(&Add(meshes[pick(2)], materials[pick(3)])); };
    for (int i = 0; i < 80; ++i) addOne();

    using Key = std::tuple<const Material*, const Mesh*, bool>;
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE(frame);
        for (int i = 0; i < 3; ++i) {  // pops: a renderer turns mirrored or back
            Transform& t = renderers[pick(renderers.size())]->GetTransform();
            t.SetLocalScale({1, 1, -t.LocalScale().z});
        }
        // Queues from 0 to 39 can make two materials tie; even then each must keep its renderers
        // in one batch.
        if (frame % 7 == 0) materials[pick(3)]->SetRenderQueue(static_cast<int>(pick(40)));
        if (frame % 5 == 0) {  // one goes, another comes: the same count, other renderers
            const std::size_t gone = pick(renderers.size());
            rt.Destroy(renderers[gone]->GetGameObject());
            // Dropped from the list before the step, after which the pointer would dangle.
            renderers.erase(renderers.begin() + static_cast<std::ptrdiff_t>(gone));
            rt.Step(0.016f);
            addOne();
        }
        std::map<Key, std::size_t> expected;
        for (MeshRenderer* r : renderers) {
            const bool mirrored = r->GetTransform().LocalScale().z < 0;
            ++expected[{r->SharedMaterial().get(), r->GetMesh().get(), mirrored}];
        }
        RenderSystem::Get().Gather();
        const auto& f = RenderSystem::Get().LastFrame();
        std::map<Key, std::size_t> seen;
        for (std::size_t i = 0; i < f.opaqueCount; ++i) {
            const DrawBatch& b = f.opaque[i];
            if (i > 0) {
                // Less or equal, since materials with the same queue may follow each other in
                // either order.
                EXPECT_LE(f.opaque[i - 1].material->RenderQueue(), b.material->RenderQueue());
            }
            const Key key{b.material.get(), b.mesh.get(), b.mirrored};
            // Without this check the assignment below would hide a second batch of the same key by
            // overwriting its count.
            EXPECT_EQ(seen.count(key), 0u) << "split batch at " << i;
            seen[key] = b.instances.size();
        }
        ASSERT_EQ(seen, expected);
    }
}

}  // namespace
