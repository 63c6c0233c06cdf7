/*
 * Checks that MeshCache builds a mesh once per key, hands out the same pointer afterwards and
 * forgets meshes on request. Most tests use the fixture's own cache with a counting builder, so a
 * hit shows as an unchanged count; the last one uses the cache that belongs to a Runtime.
 */
#include "engine/render/MeshCache.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/MeshFactory.h"

namespace {

using Engine::Mesh;
using Engine::MeshCache;
using Engine::MeshFactory;
using Engine::MeshPtr;

class MeshCacheTest : public testing::Test {
protected:
    // Counts builds, so a test can tell a cache hit from a rebuild.
    MeshCache::Builder Counting(float radius) {
        // Captures the fixture by pointer, so the builder must not outlive the test.
        return [this, radius] {
            ++builds;
            return MeshFactory::Dome(radius, 0.1f);
        };
    }

    MeshCache cache;
    int builds = 0;
};

TEST_F(MeshCacheTest, SameKeyGivesTheSameMeshBuiltOnce) {
    MeshPtr a = cache.GetOrBuild("dome/0.3", Counting(0.3f));
    MeshPtr b = cache.GetOrBuild("dome/0.3", Counting(0.3f));
    MeshPtr c = cache.GetOrBuild("dome/0.4", Counting(0.4f));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    // Three requests but two keys, so the second call ran no builder.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(cache.Find("dome/0.3").get(), a.get());
    EXPECT_EQ(cache.Find("dome/0.5"), nullptr);
    // Unnamed meshes take the key, so a draw list names what it draws.
    auto unnamed = cache.GetOrBuild("unnamed", [] { return std::make_shared<Mesh>(); });
    EXPECT_EQ(unnamed->name, "unnamed");
    // A name the builder has set is kept.
    EXPECT_EQ(a->name, "Dome");
}

TEST_F(MeshCacheTest, FailedBuildsAreNotCached) {
    EXPECT_EQ(cache.GetOrBuild("broken", [] { return std::shared_ptr<Mesh>(); }), nullptr);
    EXPECT_EQ(cache.GetOrBuild("broken", nullptr), nullptr);
    EXPECT_FALSE(cache.Contains("broken"));
    // The key stays usable after both failures, a null mesh and a null builder.
    EXPECT_NE(cache.GetOrBuild("broken", Counting(0.3f)), nullptr);
}

TEST_F(MeshCacheTest, BuilderMayUseTheCache) {
    // A composite mesh built from a cached part must not upset the cache while it builds.
    MeshPtr outer = cache.GetOrBuild("outer", [&] {
        // Adds an entry while "outer" is still being built, so GetOrBuild must not rely on a slot
        // found before calling the builder.
        MeshPtr part = cache.GetOrBuild("part", Counting(0.2f));
        auto mesh = std::make_shared<Mesh>(*part);
        mesh->name = "outer";
        return mesh;
    });
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(cache.Find("outer").get(), outer.get());
}

TEST_F(MeshCacheTest, ReleaseUnusedKeepsMeshesStillInUse) {
    MeshPtr held = cache.GetOrBuild("held", Counting(0.3f));
    // The returned pointer is discarded, leaving the cache as sole owner; held keeps the other
    // mesh in use.
    cache.GetOrBuild("dropped", Counting(0.4f));
    EXPECT_EQ(cache.ReleaseUnused(), 1u);
    EXPECT_TRUE(cache.Contains("held"));
    EXPECT_FALSE(cache.Contains("dropped"));
    // Put replaces, and putting nothing removes.
    auto other = MeshFactory::Box({1, 1, 1});
    cache.Put("held", other);
    EXPECT_EQ(cache.Find("held").get(), other.get());
    cache.Put("held", nullptr);
    EXPECT_EQ(cache.Size(), 0u);
}

TEST_F(MeshCacheTest, OneCachePerRuntime) {
    Engine::Runtime rt;
    // Get reaches the Runtime's module, not the fixture's cache.
    MeshPtr a = MeshCache::Get().GetOrBuild("dome", Counting(0.3f));
    EXPECT_EQ(rt.Module<MeshCache>().Find("dome").get(), a.get());
    EXPECT_EQ(&MeshCache::Get(), &rt.Module<MeshCache>());
}

}  // namespace
