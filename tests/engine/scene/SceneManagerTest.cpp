#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"

namespace {

using Engine::Component;
using Engine::LoadSceneMode;
using Engine::Runtime;
using Engine::SceneManager;

// The counters are static because the scene builder makes the component, so a test has no object
// of its own to ask.
struct Marker : Component {
    static inline int created = 0;
    static inline int destroyed = 0;
    void OnCreated() override { ++created; }
    void OnDestroyed() override { ++destroyed; }
};

class SceneManagerTest : public ::testing::Test {
protected:
    // Registration goes through a static call and not through a Runtime, so once per suite serves
    // the fresh Runtime of each test. The builders look up Runtime::Current() when they run and
    // capture nothing from a fixture.
    static void SetUpTestSuite() {
        SceneManager::Register("SceneA", [](Engine::Scene&) {
            auto& rt = Runtime::Current();
            auto& root = rt.CreateGameObject("A-root");
            root.AddComponent<Marker>();
            rt.CreateGameObject("A-child", &root.GetTransform());
        });
        SceneManager::Register("SceneB",
                               [](Engine::Scene&) { Runtime::Current().CreateGameObject("B-root"); });
    }
    // Static counts carry over from one test to the next unless they are zeroed here.
    void SetUp() override { Marker::created = Marker::destroyed = 0; }

    Runtime rt;
};

TEST_F(SceneManagerTest, LoadCompletesOnALaterFrameWithProgressAndCallback) {
    auto op = rt.Scenes().LoadSceneAsync("SceneA");
    int completions = 0;
    op->OnCompleted([&](Engine::AsyncOperation& o) {
        ++completions;
        EXPECT_TRUE(o.IsDone());
    });
    EXPECT_FALSE(op->IsDone());
    rt.Step(0.016f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_GT(op->Progress(), 0.0f);
    rt.Step(0.016f);
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(op->Progress(), 1.0f);
    auto* scene = rt.Scenes().GetSceneByName("SceneA");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(&rt.Scenes().ActiveScene(), scene);
    ASSERT_EQ(scene->RootCount(), 1);
    EXPECT_EQ(scene->RootObjects()[0]->Name(), "A-root");
    // Creation steps have already run by the time the operation reports done.
    EXPECT_EQ(Marker::created, 1);
    // Late callbacks run at once.
    op->OnCompleted([&](Engine::AsyncOperation&) { ++completions; });
    EXPECT_EQ(completions, 2);
}

TEST_F(SceneManagerTest, SingleLoadReplacesAllButSurvivors) {
    auto& stray = rt.CreateGameObject("stray");
    auto& keeper = rt.CreateGameObject("keeper");
    keeper.AddComponent<Marker>();
    rt.DontDestroyOnLoad(keeper);
    // Handles can be tested after their object is destroyed, where the plain references would
    // dangle.
    Engine::Handle<Engine::GameObject> hs(stray), hk(keeper);
    rt.Scenes().LoadSceneAsync("SceneA");
    rt.Step(0.016f);
    rt.Step(0.016f);
    EXPECT_FALSE(hs);
    EXPECT_TRUE(hk);
    rt.Scenes().LoadSceneAsync("SceneB");
    rt.Step(0.016f);
    rt.Step(0.016f);
    EXPECT_EQ(rt.Scenes().GetSceneByName("SceneA"), nullptr);
    EXPECT_NE(rt.Scenes().GetSceneByName("SceneB"), nullptr);
    EXPECT_EQ(rt.Find("A-root"), nullptr);
    // Two markers exist by now, one on keeper and one on A-root. Replacing SceneA destroys only
    // the second, so the count is 1.
    EXPECT_EQ(Marker::destroyed, 1) << "the scene's marker, not the survivor's";
    EXPECT_TRUE(hk);
    EXPECT_EQ(rt.Scenes().LoadedScenes().size(), 1u);
}

TEST_F(SceneManagerTest, AdditiveLoadAndUnload) {
    rt.Scenes().LoadSceneAsync("SceneB");
    rt.Step(0.016f);
    rt.Step(0.016f);
    auto op = rt.Scenes().LoadSceneAsync("SceneA", LoadSceneMode::Additive);
    rt.Step(0.016f);
    rt.Step(0.016f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(rt.Scenes().ActiveScene().Name(), "SceneB") << "an additive scene does not become active";
    EXPECT_NE(rt.Find("A-root"), nullptr);
    EXPECT_NE(rt.Find("B-root"), nullptr);
    auto unload = rt.Scenes().UnloadSceneAsync("SceneA");
    rt.Step(0.016f);
    rt.Step(0.016f);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(rt.Find("A-root"), nullptr);
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_EQ(rt.Scenes().GetSceneByName("SceneA"), nullptr);
}

// An unload destroys like every other destroy: when the unload completes its objects are no longer
// found, but they live (and step) to the end of that frame, when they get OnDestroyed.
TEST_F(SceneManagerTest, AnUnloadDestroysItsObjectsAtTheEndOfTheFrame) {
    struct Watcher : Component {
        int frames = 0;
        void OnFrame() override { ++frames; }
    };
    rt.Scenes().LoadSceneAsync("SceneA");
    rt.Step(0.016f);
    rt.Step(0.016f);
    Engine::Handle<Engine::GameObject> root(rt.Find("A-root"));
    ASSERT_TRUE(root);
    Watcher& watcher = root->AddComponent<Watcher>();
    Engine::Handle<Watcher> watched(&watcher);

    auto unload = rt.Scenes().UnloadSceneAsync("SceneA");
    bool aliveAtCompletion = false, destroyingAtCompletion = false;
    int destroyedAtCompletion = -1;
    unload->OnCompleted([&](Engine::AsyncOperation&) {
        aliveAtCompletion = static_cast<bool>(root);
        destroyingAtCompletion = root && root->IsDestroying();
        destroyedAtCompletion = Marker::destroyed;
    });
    rt.Step(0.016f);
    EXPECT_FALSE(unload->IsDone());
    const int framesBefore = watched->frames;
    rt.Step(0.016f);
    ASSERT_TRUE(unload->IsDone());
    EXPECT_TRUE(aliveAtCompletion);
    EXPECT_TRUE(destroyingAtCompletion);
    EXPECT_EQ(destroyedAtCompletion, 0);
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_FALSE(root);
    EXPECT_FALSE(watched);
    EXPECT_GE(framesBefore, 1);
    EXPECT_EQ(rt.Find("A-child"), nullptr);
    EXPECT_EQ(rt.Scenes().GetSceneByName("SceneA"), nullptr);

    // The same scene loads again cleanly.
    rt.Scenes().LoadSceneAsync("SceneA", LoadSceneMode::Additive);
    rt.Step(0.016f);
    rt.Step(0.016f);
    EXPECT_NE(rt.Find("A-root"), nullptr);
    EXPECT_EQ(Marker::created, 2);
}

TEST_F(SceneManagerTest, UnknownSceneFailsWithAnError) {
    Engine::LogCapture log;
    auto op = rt.Scenes().LoadSceneAsync("Nowhere");
    // The error is logged during the call itself, before a frame is stepped, while the operation
    // is checked for failure after two.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Nowhere"));
    rt.Step(0.016f);
    rt.Step(0.016f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    auto unload = rt.Scenes().UnloadSceneAsync("Nowhere");
    rt.Step(0.016f);
    rt.Step(0.016f);
    EXPECT_TRUE(unload->Failed());
}

TEST_F(SceneManagerTest, LoadedListenersRunBeforeCreatedSteps) {
    // Starts at -1 so that a listener that never ran can't be mistaken for one that saw 0
    // creations.
    int createdWhenListened = -1;
    rt.Scenes().AddLoadedListener([&](Engine::Scene& s, LoadSceneMode) {
        EXPECT_EQ(s.Name(), "SceneA");
        createdWhenListened = Marker::created;
    });
    rt.Scenes().LoadSceneAsync("SceneA", LoadSceneMode::Additive);
    rt.Step(0.016f);
    rt.Step(0.016f);
    EXPECT_EQ(createdWhenListened, 0);
    EXPECT_EQ(Marker::created, 1);
}

}  // namespace
