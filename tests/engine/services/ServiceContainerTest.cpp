#include "engine/services/ServiceContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"

namespace {

using Engine::Component;
using Engine::GameObject;
using Engine::Injectable;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Runtime;
using Engine::ServiceContainer;

constexpr float kFrame = 1 / 60.f;

// Counts its constructions and destructions, and records the order it went in.
template <int N>
struct Counted {
    // Each N is a separate type with its own statics, so Counted<1> and Counted<2> never mix their
    // counts.
    static inline int constructed = 0;
    static inline int destroyed = 0;
    // Points to a vector owned by the running test. It must be null again before that vector goes,
    // because the destructor writes through it whenever it is set.
    static inline std::vector<int>* destroyLog = nullptr;
    Counted() { ++constructed; }
    ~Counted() {
        ++destroyed;
        if (destroyLog) destroyLog->push_back(N);
    }
    // Clears the counts only; destroyLog keeps whatever the test gave it.
    static void Reset() { constructed = destroyed = 0; }
};
using LazyService = Counted<1>;
using EagerService = Counted<2>;

class ServiceContainerTest : public ::testing::Test {
protected:
    // The counts are static and would otherwise carry over from the previous test.
    void SetUp() override {
        LazyService::Reset();
        EagerService::Reset();
    }
    Runtime rt;
    // Declared after rt, so it is built on a live Runtime and destroyed before it.
    ServiceContainer c{rt};
};

TEST_F(ServiceContainerTest, LazySinglesWaitForTheFirstRequestNonLazyOnesForBuild) {
    c.BindSingle<LazyService>();
    c.BindSingle<EagerService>().NonLazy();
    EXPECT_EQ(EagerService::constructed, 0) << "nothing is made while installing";
    c.Build();
    EXPECT_EQ(EagerService::constructed, 1);
    EXPECT_EQ(LazyService::constructed, 0);

    LazyService* first = c.Resolve<LazyService>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(c.Resolve<LazyService>(), first);
    EXPECT_EQ(c.TryResolve<LazyService>(), first);
    // By now one object was made by Build and the other by Resolve. Neither may be made a second
    // time.
    c.Build();
    EXPECT_EQ(LazyService::constructed, 1);
    EXPECT_EQ(EagerService::constructed, 1) << "a second Build makes nothing again";
}

TEST_F(ServiceContainerTest, NonLazyBindingAfterBuildIsMadeAtOnce) {
    c.Build();
    // With Build already done there is no later point to wait for, so NonLazy() itself makes the
    // object. Before Build the same call only marks the binding.
    c.BindSingle<EagerService>("late").NonLazy();
    EXPECT_EQ(EagerService::constructed, 1);
}

// Uses no fixture, because the container has to die inside the test body while the log and the
// bound objects are still there to look at.
TEST(ServiceContainerLifetimeTest, OwnedSinglesGoWithTheContainerNewestFirstBoundOnesStay) {
    Runtime rt;
    std::vector<int> order;
    LazyService::Reset();
    EagerService::Reset();
    LazyService::destroyLog = EagerService::destroyLog = &order;
    // Bound as a shared pointer, so the container holds a share of its own: the use count is 2
    // while it lives and 1 afterwards.
    auto shared = std::make_shared<Counted<3>>();
    // Bound by reference, so the container must not destroy it; its destroyed count is still 0
    // after the container is gone.
    Counted<4> referenced;
    {
        ServiceContainer c(rt);
        c.BindSingle<LazyService>();
        c.BindSingle<EagerService>();
        c.BindInstance(shared);
        c.BindInstance(referenced);
        // Resolved in the opposite order to the binding, to tell the two orders apart. Creation
        // runs 2 then 1, so newest first destroys 1 then 2; going by binding order would give 2
        // then 1.
        c.Resolve<EagerService>();
        c.Resolve<LazyService>();
        EXPECT_EQ(shared.use_count(), 2);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << "made eager first, lazy second: lazy goes first";
    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_EQ(Counted<4>::destroyed, 0);
    // The vector is about to go out of scope, so the static pointers must let go of it.
    LazyService::destroyLog = EagerService::destroyLog = nullptr;
}

struct Counter {
    int value = 0;
};

TEST_F(ServiceContainerTest, KeyedBindingsAreIndependentOfEachOtherAndOfTheUnkeyedOne) {
    Counter left;
    c.BindSingle<Counter>();
    c.BindInstance(left, "left");
    c.BindSingle<Counter>("right");

    Counter* plain = c.Resolve<Counter>();
    Counter* right = c.Resolve<Counter>("right");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_NE(plain, right);
    EXPECT_EQ(c.Resolve<Counter>("left"), &left);
    EXPECT_EQ(c.Resolve<Counter>("right"), right);

    LogCapture log;
    // An unknown key doesn't fall back to the unkeyed binding, although one exists.
    EXPECT_EQ(c.Resolve<Counter>("middle"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "middle"));
}

TEST_F(ServiceContainerTest, UnboundResolveLogsAnErrorTryResolveStaysQuiet) {
    LogCapture log;
    // Asked first, while the capture is still empty, so the zero error count speaks for TryResolve
    // alone.
    EXPECT_EQ(c.TryResolve<Counter>(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(c.Resolve<Counter>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Counter"));
    EXPECT_FALSE(c.IsBound<Counter>());
}

TEST_F(ServiceContainerTest, SecondBindOfTheSameKeyIsRefusedAndTheFirstStays) {
    Counter first, second;
    c.BindInstance(first);
    LogCapture log;
    c.BindInstance(second);
    // A refused bind still returns something NonLazy() can be called on. It must not make Build
    // create a Counter that takes the place of the first.
    c.BindSingle<Counter>().NonLazy();
    // One error for each refused bind, and none for the NonLazy() call.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    c.Build();
    EXPECT_EQ(c.Resolve<Counter>(), &first);
    // The refusal goes by type and key together, so the same object can still be bound under a
    // free key.
    c.BindInstance(second, "other");
    EXPECT_EQ(c.Resolve<Counter>("other"), &second);
}

// Implemented second, so the interface pointer differs from the object's address.
struct Padding {
    virtual ~Padding() = default;
    int pad = 7;
};
struct ISound {
    virtual ~ISound() = default;
    virtual int Volume() const = 0;
};
struct Sound : Padding, ISound {
    int Volume() const override { return 11; }
};

TEST_F(ServiceContainerTest, InterfaceResolvesToTheSingleImplementation) {
    c.BindSingle<Sound>();
    c.BindInterface<ISound, Sound>();
    ISound* viaInterface = c.Resolve<ISound>();
    Sound* concrete = c.Resolve<Sound>();
    ASSERT_NE(viaInterface, nullptr);
    // The static_cast moves the pointer to the ISound part, which lies behind Padding. A container
    // that handed out the unadjusted object address would fail here.
    EXPECT_EQ(viaInterface, static_cast<ISound*>(concrete));
    EXPECT_EQ(viaInterface->Volume(), 11);
}

TEST_F(ServiceContainerTest, InterfaceToAnUnboundImplementationLogsBoth) {
    // The link may be made before its implementation is bound; the gap only shows when the
    // interface is resolved.
    c.BindInterface<ISound, Sound>("music");
    LogCapture log;
    EXPECT_EQ(c.Resolve<ISound>("music"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ISound"));
    // The implementation is looked up under the interface's own key, so the message names 'music'
    // as well.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sound' (key 'music'), which is not bound"));
    log.Clear();
    // TryResolve stays quiet along the whole chain, not only for the interface itself.
    EXPECT_EQ(c.TryResolve<ISound>("music"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Two singletons that need each other, plus the order of their hooks.
struct Ping;
struct Pong;
// The hooks write through this without a null check, so a test must set it before anything injects
// a Ping or Pong, and clear it before its vector goes.
std::vector<std::string>* g_hooks = nullptr;
struct Ping : Injectable {
    Pong* pong = nullptr;
    void Inject(ServiceContainer& c) override;
    void OnAfterInjection() override { g_hooks->push_back("Ping.after"); }
};
struct Pong : Injectable {
    Ping* ping = nullptr;
    void Inject(ServiceContainer& c) override {
        g_hooks->push_back("Pong.inject");
        ping = c.Resolve<Ping>();
    }
    void OnAfterInjection() override { g_hooks->push_back("Pong.after"); }
};
// Defined down here because Pong is only declared, not complete, at the point where Ping is
// defined.
void Ping::Inject(ServiceContainer& c) {
    g_hooks->push_back("Ping.inject");
    pong = c.Resolve<Pong>();
}

TEST_F(ServiceContainerTest, SinglesAreInjectedOnceWhenMadeAndMayNeedEachOther) {
    std::vector<std::string> hooks;
    g_hooks = &hooks;
    c.BindSingle<Ping>();
    c.BindSingle<Pong>();
    // Making Ping injects it, which resolves Pong, which in turn asks for Ping. That inner request
    // must get the Ping already being made, or the two would create each other without end. Pong
    // finishes inside Ping's injection, which gives the hook order checked below.
    Ping* ping = c.Resolve<Ping>();
    ASSERT_NE(ping, nullptr);
    Pong* pong = c.Resolve<Pong>();
    EXPECT_EQ(ping->pong, pong);
    EXPECT_EQ(pong->ping, ping);
    EXPECT_EQ(hooks, (std::vector<std::string>{"Ping.inject", "Pong.inject", "Pong.after", "Ping.after"}));
    // Ping is already injected, so this call must add no hooks to the four recorded.
    c.Inject(*ping);
    EXPECT_EQ(hooks.size(), 4u) << "injection happens once";
    g_hooks = nullptr;
}

TEST_F(ServiceContainerTest, BoundInstancesAreInjectedAtBuild) {
    Pong pong;
    std::vector<std::string> hooks;
    g_hooks = &hooks;
    c.BindInstance(pong);
    c.BindSingle<Ping>();
    EXPECT_FALSE(pong.IsInjected());
    // Injecting the bound pong resolves Ping, so the lazy Ping gets made here without a request
    // from the test, and receives &pong in return.
    c.Build();
    EXPECT_TRUE(pong.IsInjected());
    EXPECT_NE(pong.ping, nullptr);
    EXPECT_EQ(pong.ping->pong, &pong);
    g_hooks = nullptr;
}

// ---- components --------------------------------------------------------------------------------

struct Model {
    int score = 0;
};

// Resolves the shared model and records what it had in each lifecycle step.
struct ModelView : Component, Injectable {
    Model* model = nullptr;
    // Counts the Inject calls, so a view reached by two routes shows up as 2.
    int injections = 0;
    bool injectedWhenCreated = false;
    bool injectedBeforeFirstFrame = false;
    bool created = false;
    bool siblingInjectedAfter = false;
    void Inject(ServiceContainer& c) override {
        ++injections;
        model = c.Resolve<Model>();
    }
    // Goes over the views on the same object, this one included, and stops at the first that isn't
    // injected. The flag therefore ends up true only if all of them had been injected before this
    // hook ran.
    void OnAfterInjection() override {
        for (auto* other : GetGameObject().GetComponents<ModelView>()) {
            siblingInjectedAfter = other->IsInjected();
            if (!siblingInjectedAfter) break;
        }
    }

protected:
    // Doesn't run for a view on an inactive object, so there both flags stay false even though the
    // model was injected.
    void OnCreated() override {
        created = true;
        injectedWhenCreated = model != nullptr;
    }
    void OnBeforeFirstFrame() override { injectedBeforeFirstFrame = model != nullptr; }
};

// Not Injectable itself; the id shows that the pointer leads to the component the builder set up.
struct HudTarget : Component {
    int id = 0;
};

class TemplateBindingTest : public ServiceContainerTest {
protected:
    void SetUp() override {
        ServiceContainerTest::SetUp();
        c.BindSingle<Model>();
    }
    // root -> body -> hud (HudTarget + ModelView)
    Engine::Template::Builder HudBuilder() {
        // The builder returns the root, while HudTarget sits two levels below it, so the binding
        // has to search the tree. It captures the fixture for the build count and must not run
        // after the test ends.
        return [this](Runtime& r) -> GameObject& {
            ++builds;
            auto& root = r.CreateGameObject("HudRoot");
            auto& body = r.CreateGameObject("Body", &root.GetTransform());
            auto& hud = r.CreateGameObject("Hud", &body.GetTransform());
            hud.AddComponent<HudTarget>().id = 42;
            hud.AddComponent<ModelView>();
            return root;
        };
    }
    // One for each template instance, which tells a reused instance from a new one.
    int builds = 0;
};

TEST_F(TemplateBindingTest, GivesTheComponentDeepInOneInstanceInjectedBeforeItsCreation) {
    c.BindFromTemplate<HudTarget>(HudBuilder());
    EXPECT_EQ(builds, 0);
    HudTarget* hud = c.Resolve<HudTarget>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->id, 42);
    EXPECT_EQ(c.Resolve<HudTarget>(), hud);
    EXPECT_EQ(builds, 1);

    auto* view = hud->GetComponent<ModelView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model, c.Resolve<Model>());
    EXPECT_TRUE(view->created);
    // The model was already there inside OnCreated, so injection came before creation and not just
    // before Resolve returned.
    EXPECT_TRUE(view->injectedWhenCreated);
    // OnBeforeFirstFrame waits for a frame, so its flag is read only after a Step.
    rt.Step(kFrame);
    EXPECT_TRUE(view->injectedBeforeFirstFrame);
}

TEST_F(TemplateBindingTest, NonLazyTemplateIsInstancedAtBuild) {
    // Takes a ready-made shared template where the other tests pass a builder. The first "hud"
    // names the template, the second is the key of the binding.
    c.BindFromTemplate<HudTarget>(std::make_shared<const Engine::Template>("hud", HudBuilder()), "hud")
        .NonLazy();
    c.Build();
    EXPECT_EQ(builds, 1);
    EXPECT_NE(rt.Find("HudRoot"), nullptr);
    EXPECT_NE(c.Resolve<HudTarget>("hud"), nullptr);
    EXPECT_EQ(builds, 1);
}

TEST_F(TemplateBindingTest, DestroyedInstanceIsAnErrorNotARemake) {
    c.BindFromTemplate<HudTarget>(HudBuilder());
    HudTarget* hud = c.Resolve<HudTarget>();
    ASSERT_NE(hud, nullptr);
    // Destroys from the root, because the component sits on a grandchild and the whole instance
    // should go.
    rt.Destroy(hud->GetTransform().Root().GetGameObject());
    rt.Step(kFrame);
    LogCapture log;
    EXPECT_EQ(c.TryResolve<HudTarget>(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(c.Resolve<HudTarget>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "destroyed"));
    // Still one build: neither request after the destruction made a replacement.
    EXPECT_EQ(builds, 1);
}

TEST_F(TemplateBindingTest, TemplateWithoutTheComponentLogsAndLeavesNothingBehind) {
    // The builder succeeds but its tree holds no HudTarget, so the failure shows only after an
    // instance has been made, and that instance has to be removed again.
    c.BindFromTemplate<HudTarget>([](Runtime& r) -> GameObject& { return r.CreateGameObject("Empty"); });
    LogCapture log;
    EXPECT_EQ(c.Resolve<HudTarget>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has no"));
    // Gives the removal a frame to take effect before the search by name.
    rt.Step(kFrame);
    EXPECT_EQ(rt.Find("Empty"), nullptr);
}

TEST_F(TemplateBindingTest, OneInstanceServesSeveralComponentTypes) {
    // Asked first for the type served alongside: the template is instanced once, for both.
    c.BindFromTemplate<HudTarget>(HudBuilder());
    c.BindAlongside<ModelView, HudTarget>();
    ModelView* view = c.Resolve<ModelView>();
    ASSERT_NE(view, nullptr);
    HudTarget* hud = c.Resolve<HudTarget>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(&view->GetGameObject(), &hud->GetGameObject()) << "the same object serves both";
    EXPECT_EQ(c.Resolve<ModelView>(), view);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(view->model, c.Resolve<Model>()) << "injected once, with the tree";
}

TEST_F(TemplateBindingTest, AlongsideFailsNamingWhatIsMissing) {
    struct Case {
        const char* what;
        std::function<void(ServiceContainer&)> bind;
        const char* message;
    };
    const Case cases[] = {
        {"nothing to go alongside", [](ServiceContainer&) {}, "which is not bound to a component"},
        {"a plain single", [](ServiceContainer& sc) { sc.BindSingle<Model>("plain"); },
         "which is not bound to a component"},
        {"a tree without the type",
         [](ServiceContainer& sc) {
             sc.BindFromTemplate<HudTarget>(
                 [](Runtime& r) -> GameObject& {
                     auto& o = r.CreateGameObject("Bare");
                     o.AddComponent<HudTarget>();
                     return o;
                 },
                 "plain");
         },
         "has no"},
    };
    for (const Case& k : cases) {
        ServiceContainer sc(rt);
        k.bind(sc);
        sc.BindAlongside<ModelView, HudTarget>("plain");
        LogCapture log;
        EXPECT_EQ(sc.Resolve<ModelView>("plain"), nullptr) << k.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, k.message)) << k.what;
        EXPECT_EQ(sc.TryResolve<ModelView>("plain"), nullptr) << k.what;
    }
}

TEST_F(ServiceContainerTest, ComponentInstanceIsHeldByHandle) {
    auto& go = rt.CreateGameObject("target");
    auto& target = go.AddComponent<HudTarget>();
    // A component bound by reference can still be destroyed by the runtime. The container has to
    // notice that and report it instead of handing out a dangling pointer.
    c.BindInstance(target);
    EXPECT_EQ(c.Resolve<HudTarget>(), &target);
    rt.Destroy(go);
    rt.Step(kFrame);
    LogCapture log;
    EXPECT_EQ(c.Resolve<HudTarget>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "destroyed"));
}

TEST_F(ServiceContainerTest, InstantiateInjectsTheTreeBeforeCreationAndOnlyOnce) {
    c.BindSingle<Model>();
    Engine::Template pooled("pooled", [](Runtime& r) -> GameObject& {
        auto& root = r.CreateGameObject("Pooled");
        root.AddComponent<ModelView>();
        // A second view on the same object gives OnAfterInjection a sibling to check. If each view
        // got both hooks in turn, the first would find this one not yet injected.
        root.AddComponent<ModelView>();
        auto& off = r.CreateGameObject("Off", &root.GetTransform());
        // Switched off before the view is added, so that view is never created but must still be
        // injected.
        off.SetActive(false);
        off.AddComponent<ModelView>();
        return root;
    });
    GameObject& go = c.Instantiate(pooled);
    // Passing true includes inactive objects. The two views on the root come first and the one on
    // the inactive child is views[2].
    auto views = go.GetComponentsInChildren<ModelView>(true);
    ASSERT_EQ(views.size(), 3u);
    for (auto* v : views) {
        EXPECT_EQ(v->model, c.Resolve<Model>());
        EXPECT_EQ(v->injections, 1);
    }
    EXPECT_TRUE(views[0]->injectedWhenCreated);
    EXPECT_TRUE(views[0]->siblingInjectedAfter) << "OnAfterInjection comes after the whole tree's Inject";
    EXPECT_FALSE(views[2]->created) << "inactive, yet injected";

    // Walking the same tree again must skip views that are already injected, so the counts stay at
    // 1.
    c.InjectGameObject(go);
    for (auto* v : views) EXPECT_EQ(v->injections, 1);
}

// ---- scenes ------------------------------------------------------------------------------------

// Panel content: an active view and a view under an inactive child.
void BuildPanel(Engine::Scene&) {
    auto& rt = Runtime::Current();
    auto& root = rt.CreateGameObject("PanelRoot");
    root.AddComponent<ModelView>();
    auto& hidden = rt.CreateGameObject("Hidden", &root.GetTransform());
    // Must come before AddComponent, or the view would be added to an active object and its
    // creation step could run.
    hidden.SetActive(false);
    hidden.AddComponent<ModelView>();
}

class SceneInjectionTest : public ServiceContainerTest {
protected:
    // One builder under two names, so both panels can be loaded side by side and still be looked
    // up separately.
    static void SetUpTestSuite() {
        Engine::SceneManager::Register("ServicesPanelA", BuildPanel);
        Engine::SceneManager::Register("ServicesPanelB", BuildPanel);
    }
    void SetUp() override {
        ServiceContainerTest::SetUp();
        c.BindSingle<Model>();
    }
    // Steps until the load is done, but four times at most, so a load that never finishes fails
    // the test instead of hanging it. Returns void because the ASSERT macros need that.
    void Load(const std::string& name) {
        auto op = rt.Scenes().LoadSceneAsync(name, Engine::LoadSceneMode::Additive);
        for (int i = 0; i < 4 && !op->IsDone(); ++i) rt.Step(kFrame);
        ASSERT_TRUE(op->IsDone());
        ASSERT_FALSE(op->Failed());
    }
    // Collects the views root by root, inactive objects included, so for a panel [0] is the active
    // view and [1] the hidden one. The scene must be loaded, as the lookup result is used without
    // a null check.
    std::vector<ModelView*> ViewsIn(const std::string& scene) {
        std::vector<ModelView*> out;
        for (auto* root : rt.Scenes().GetSceneByName(scene)->RootObjects()) {
            for (auto* v : root->GetComponentsInChildren<ModelView>(true)) out.push_back(v);
        }
        return out;
    }
};

TEST_F(SceneInjectionTest, AdditivePanelsShareOneInstanceInjectedBeforeTheirSteps) {
    c.Build();
    // Attached before the first load, so the container injects each scene as it comes in and the
    // test never calls Inject itself.
    c.AttachToScenes();
    Load("ServicesPanelA");
    Load("ServicesPanelB");
    // One more frame, so that OnBeforeFirstFrame has run in the panel loaded last as well.
    rt.Step(kFrame);

    Model* shared = c.Resolve<Model>();
    ASSERT_NE(shared, nullptr);
    for (const char* scene : {"ServicesPanelA", "ServicesPanelB"}) {
        SCOPED_TRACE(scene);
        auto views = ViewsIn(scene);
        ASSERT_EQ(views.size(), 2u);
        EXPECT_EQ(views[0]->model, shared);
        EXPECT_TRUE(views[0]->created);
        EXPECT_TRUE(views[0]->injectedWhenCreated);
        EXPECT_TRUE(views[0]->injectedBeforeFirstFrame);
        EXPECT_EQ(views[1]->model, shared) << "the inactive object is injected too";
        EXPECT_FALSE(views[1]->created);
    }
}

// A view that pulls a template-bound service while its scene is being injected.
struct HudUser : Component, Injectable {
    HudTarget* hud = nullptr;
    bool hadHudWhenCreated = false;
    void Inject(ServiceContainer& c) override { hud = c.Resolve<HudTarget>(); }

protected:
    void OnCreated() override { hadHudWhenCreated = hud != nullptr; }
};

TEST_F(SceneInjectionTest, TemplateServiceMadeDuringASceneLoadIsInjectedOnce) {
    Engine::SceneManager::Register("ServicesHudScene", [](Engine::Scene&) {
        // Four users, so that the walk still has roots to visit after the first one's Inject has
        // made the template instance. Each of the four must end up with that same hud.
        for (int i = 0; i < 4; ++i) Runtime::Current().CreateGameObject("User").AddComponent<HudUser>();
    });
    c.BindFromTemplate<HudTarget>([](Runtime& r) -> GameObject& {
        auto& root = r.CreateGameObject("Hud");
        root.AddComponent<HudTarget>();
        // This view can be reached both when the template is instanced and by the walk over the
        // scene's roots, which is why its injection count is checked below.
        root.AddComponent<ModelView>();
        return root;
    });
    c.AttachToScenes();
    // A single load makes the new scene active, so the template instance joins the scene whose
    // roots are being walked.
    auto op = rt.Scenes().LoadSceneAsync("ServicesHudScene");
    rt.Step(kFrame);
    rt.Step(kFrame);
    ASSERT_TRUE(op->IsDone());

    HudTarget* hud = c.Resolve<HudTarget>();
    ASSERT_NE(hud, nullptr);
    auto users = rt.FindObjectsOfType<HudUser>();
    ASSERT_EQ(users.size(), 4u);
    for (auto* u : users) {
        EXPECT_EQ(u->hud, hud);
        EXPECT_TRUE(u->hadHudWhenCreated);
    }
    auto* view = hud->GetComponent<ModelView>();
    EXPECT_EQ(view->injections, 1);
    EXPECT_TRUE(view->injectedWhenCreated);
}

TEST_F(SceneInjectionTest, DetachedOrDestroyedContainerNoLongerInjects) {
    c.AttachToScenes();
    c.DetachFromScenes();
    {
        // Goes out of scope while still attached. Its destructor has to end the attachment, or the
        // load below would call into a destroyed container.
        ServiceContainer gone(rt);
        gone.BindSingle<Model>();
        gone.AttachToScenes();
    }
    Load("ServicesPanelA");
    for (auto* v : ViewsIn("ServicesPanelA")) {
        EXPECT_FALSE(v->IsInjected());
        EXPECT_EQ(v->model, nullptr);
    }
}

// Objects go before modules, so a component's last step may still use the game's services.
struct Reporter : Component, Injectable {
    // Static because it is read after the component is gone; -1 means OnDestroyed never ran.
    static inline int scoreAtDestroy = -1;
    Model* model = nullptr;
    void Inject(ServiceContainer& c) override { model = c.Resolve<Model>(); }

protected:
    // Uses the model without a null check, so the object must have been injected and the model
    // must still be alive at this point.
    void OnDestroyed() override { scoreAtDestroy = model->score; }
};

TEST(ServiceContainerModuleTest, GameContainerOutlivesTheSceneObjects) {
    Reporter::scoreAtDestroy = -1;
    {
        Runtime rt;
        auto& game = Runtime::Current().Module<ServiceContainer>();
        EXPECT_EQ(&game, &rt.Module<ServiceContainer>());
        game.BindSingle<Model>();
        game.Build();
        auto& go = rt.CreateGameObject("reporter");
        game.InjectGameObject(go.AddComponent<Reporter>().GetGameObject());
        // Set after the injection, so the reporter can only see 5 if it holds the same Model and
        // not a copy.
        game.Resolve<Model>()->score = 5;
        rt.Step(kFrame);
    }
    // Read after the Runtime is gone. The reporter's OnDestroyed ran during that teardown and
    // still reached the Model owned by the container module.
    EXPECT_EQ(Reporter::scoreAtDestroy, 5);
}

}  // namespace
