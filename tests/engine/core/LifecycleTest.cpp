/*
 * Pins down when the runtime calls each lifecycle step of a component, and how objects are
 * created, activated, found and destroyed. Recorder components append a line to a journal for
 * every step they receive; a test acts on the runtime, calls Step, and compares what Take returns
 * with the expected list. Components that need to act or count during a step are declared inside
 * the test that uses them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/Runtime.h"

namespace {

using Engine::Component;
using Engine::GameObject;
using Engine::Runtime;

// Points at the running fixture's journal and is null outside a test, so Note must check it.
std::vector<std::string>* g_journal = nullptr;

// Writes "<object>.<step>" for every step the runtime calls.
class Recorder : public Component {
protected:
    void Note(const char* step) {
        if (g_journal) g_journal->push_back(GetGameObject().Name() + "." + step);
    }
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnBeforeFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
};

class EarlyRecorder : public Recorder {};
class LateRecorder : public Recorder {};

}  // namespace

// The unnamed namespace is closed so that these lines stand at global scope, and reopened after
// them. Lower values run earlier, and a plain Recorder falls between the two.
POPFOLD_EXECUTION_ORDER(EarlyRecorder, -100)
POPFOLD_EXECUTION_ORDER(LateRecorder, 100)

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_journal = &journal; }
    // The fixture's members are destroyed after TearDown. Clearing the pointer first means that
    // any step called while rt is torn down is not recorded.
    void TearDown() override { g_journal = nullptr; }
    // Hands over the entries and leaves the journal empty, so each expectation covers only the
    // steps since the previous Take.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
    Runtime rt;
};

TEST_F(LifecycleTest, StepsRunInOrderAcrossFrames) {
    auto& go = rt.CreateGameObject("a");
    go.AddComponent<Recorder>();
    // On an active object both steps run inside AddComponent, before any frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.created", "a.enabled"}));
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.first", "a.frame", "a.late"}));
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.frame", "a.late"}));
    rt.Destroy(go);
    EXPECT_TRUE(Take().empty()) << "destruction is deferred to the end of the frame";
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.frame", "a.late", "a.disabled", "a.destroyed"}));
}

// The objects are created in the reverse of the expected order, so creation order cannot give the
// right result by chance. Each step finishes for all components before the next one begins.
TEST_F(LifecycleTest, ExecutionOrderSortsFirstFrameAndFrameSteps) {
    rt.CreateGameObject("late").AddComponent<LateRecorder>();
    rt.CreateGameObject("plain").AddComponent<Recorder>();
    rt.CreateGameObject("early").AddComponent<EarlyRecorder>();
    // Throws away the created and enabled entries from the setup.
    Take();
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"early.first", "plain.first", "late.first", "early.frame",
                                                "plain.frame", "late.frame", "early.late", "plain.late",
                                                "late.late"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationAndFirstFrameUntilActivated) {
    auto& parent = rt.CreateGameObject("p");
    parent.SetActive(false);
    auto& child = rt.CreateGameObject("c", &parent.GetTransform());
    child.AddComponent<Recorder>();
    rt.Step(0.016f);
    EXPECT_TRUE(Take().empty());
    // Activation runs the held-back created and enabled steps at once, but the first-frame step
    // still waits for the next Step.
    parent.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.created", "c.enabled"}));
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.first", "c.frame", "c.late"}));
    parent.SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.disabled"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    // Being activated again repeats only the enabled step; created and first have already run for
    // this component.
    parent.SetActive(true);
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.enabled", "c.frame", "c.late"}))
        << "first frame runs once";
}

TEST_F(LifecycleTest, DisabledComponentGetsCreatedButNotFirstFrame) {
    auto& go = rt.CreateGameObject("a");
    auto& r = go.AddComponent<Recorder>();
    r.SetEnabled(false);
    Take();
    rt.Step(0.016f);
    EXPECT_TRUE(Take().empty());
    // The first-frame step was held back, not lost: it runs in the first frame that finds the
    // component enabled.
    r.SetEnabled(true);
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.enabled", "a.first", "a.frame", "a.late"}));
}

TEST_F(LifecycleTest, InstantiatedTreeIsCompleteBeforeAnyCreatedStep) {
    // A component that looks for its sibling in OnCreated must find it, whatever the build order.
    struct Finder : Component {
        bool sawChild = false;
        void OnCreated() override { sawChild = GetTransform().Find("child") != nullptr; }
    };
    Engine::Template tmpl("t", [](Runtime& r) -> GameObject& {
        auto& root = r.CreateGameObject("root");
        // Finder is attached before the child exists. If its created step ran right here, Find
        // would return null and sawChild would stay false.
        root.AddComponent<Finder>();
        r.CreateGameObject("child", &root.GetTransform()).AddComponent<Recorder>();
        return root;
    });
    auto& parent = rt.CreateGameObject("parent");
    Take();
    auto& inst = rt.Instantiate(tmpl, &parent.GetTransform());
    EXPECT_TRUE(inst.GetComponent<Finder>()->sawChild);
    // Finder writes nothing to the journal, so only the child's Recorder shows up.
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.created", "child.enabled"}));
    EXPECT_EQ(inst.GetTransform().Parent(), &parent.GetTransform());
}

TEST_F(LifecycleTest, DestroyingParentTakesChildrenAndDisablesBeforeDestroying) {
    auto& p = rt.CreateGameObject("p");
    p.AddComponent<Recorder>();
    auto& c = rt.CreateGameObject("c", &p.GetTransform());
    c.AddComponent<Recorder>();
    rt.Step(0.016f);
    Take();
    Engine::Handle<GameObject> hp(p), hc(c);
    rt.Destroy(p);
    EXPECT_TRUE(hc) << "live until the end of the frame";
    // Carries out the pending destruction now, without a frame. The whole tree is disabled, parent
    // first, before anything in it is destroyed.
    rt.FlushDestroyed();
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.disabled", "c.disabled", "p.destroyed", "c.destroyed"}));
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    // A handle to a destroyed object tests false, and using it throws instead of reaching freed
    // memory.
    EXPECT_THROW(hc->Name(), Engine::MissingObjectError);
    EXPECT_EQ(rt.ObjectCount(), 0u);
}

// Two steps of 0.02 make 0.04, short of the 0.05 delay. The paused step adds nothing, and the last
// one brings the total to 0.06, so the object goes.
TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
    auto& go = rt.CreateGameObject("a");
    Engine::Handle<GameObject> h(go);
    rt.Destroy(go, 0.05f);
    rt.Step(0.02f);
    rt.Step(0.02f);
    EXPECT_TRUE(h);
    rt.GetTime().timeScale = 0;
    rt.Step(0.02f);
    EXPECT_TRUE(h) << "paused time does not count";
    rt.GetTime().timeScale = 1;
    rt.Step(0.02f);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesObject) {
    auto& go = rt.CreateGameObject("a");
    auto& r = go.AddComponent<Recorder>();
    rt.Step(0.016f);
    Take();
    // Destroys the component alone. It still steps through the coming frame, and its object stays
    // alive without it.
    rt.Destroy(r);
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.frame", "a.late", "a.disabled", "a.destroyed"}));
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
}

// The new object is created and enabled in the middle of the frame, but even its late step waits
// for the next frame, though the late phase was still to come.
TEST_F(LifecycleTest, ComponentAddedDuringFrameStartsNextFrame) {
    struct Spawner : Component {
        void OnFrame() override {
            if (!done) GetRuntime().CreateGameObject("spawned").AddComponent<Recorder>();
            done = true;
        }
        bool done = false;
    };
    rt.CreateGameObject("s").AddComponent<Spawner>();
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"spawned.created", "spawned.enabled"}));
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"spawned.first", "spawned.frame", "spawned.late"}));
}

TEST_F(LifecycleTest, FlushingDestructionFromAFrameStepIsSafe) {
    struct Flusher : Component {
        Engine::Handle<GameObject> victim;
        void OnFrame() override {
            // Get returns null once the victim is gone, so the destruction happens only once.
            if (auto* v = victim.Get()) {
                GetRuntime().Destroy(*v);
                GetRuntime().FlushDestroyed();
            }
        }
    };
    for (int i = 0; i < 3; ++i) rt.CreateGameObject("before").AddComponent<Recorder>();
    auto& f = rt.CreateGameObject("flusher").AddComponent<Flusher>();
    auto& victim = rt.CreateGameObject("victim");
    victim.AddComponent<Recorder>();
    for (int i = 0; i < 3; ++i) rt.CreateGameObject("after").AddComponent<Recorder>();
    f.victim = Engine::Handle<GameObject>(victim);
    // The victim is flushed during this frame's walk. The journal is then cleared, and the counts
    // below come from the frame that follows.
    rt.Step(0.016f);
    Take();
    rt.Step(0.016f);
    auto seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "after.frame"), 3)
        << "the walk goes on past the flushed object";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "victim.frame"), 0);
    EXPECT_FALSE(f.victim);
}

// Elapsed time is saved up and spent in fixed steps of 0.02: 0.05 gives two steps with 0.01 over,
// and adding 0.011 makes 0.021, enough for one more. Without a cap, 10 seconds would mean about
// 500 steps; at most 8 are allowed.
TEST_F(LifecycleTest, PhysicsStepsFollowFixedRateWithCap) {
    struct Counter : Component {
        int steps = 0;
        void OnPhysicsStep() override { ++steps; }
    };
    auto& c = rt.CreateGameObject("a").AddComponent<Counter>();
    rt.Step(0.0f);  // first frame
    rt.Step(0.05f);
    EXPECT_EQ(c.steps, 2);
    rt.Step(0.011f);  // 0.01 left over + 0.011
    EXPECT_EQ(c.steps, 3);
    rt.Step(10.0f);  // clamped frame and capped step count
    EXPECT_LE(c.steps, 3 + 8);
}

TEST_F(LifecycleTest, FindAndLookups) {
    auto& root = rt.CreateGameObject("root");
    auto& dummy = rt.CreateGameObject("dummy", &root.GetTransform());
    auto& combo = rt.CreateGameObject("Combo", &dummy.GetTransform());
    combo.AddComponent<Recorder>();
    EXPECT_EQ(root.GetTransform().Find("dummy/Combo"), &combo.GetTransform());
    EXPECT_EQ(root.GetTransform().Find("Combo"), nullptr) << "a bare name is a direct child";
    EXPECT_EQ(rt.Find("Combo"), &combo);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), combo.GetComponent<Recorder>());
    // The search upwards begins at the object itself, so combo finds its own transform and not its
    // parent's.
    EXPECT_EQ(combo.GetComponentInParent<Engine::Transform>(), &combo.GetTransform());
    // Combo's own active flag is untouched, but an inactive parent is enough to hide it from the
    // lookups below unless they are passed true.
    dummy.SetActive(false);
    EXPECT_EQ(rt.Find("Combo"), nullptr) << "only active objects are found by name";
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_TRUE(rt.FindObjectsOfType<Recorder>().empty());
    EXPECT_EQ(rt.FindObjectsOfType<Recorder>(true).size(), 1u);
}

}  // namespace
