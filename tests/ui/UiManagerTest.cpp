/*
 * Runs UiManager against real scenes, each holding one recording panel, and checks the exact order
 * of the calls the panels receive. The suite registers the scenes once; the manager loads them by
 * name, and the panels log their calls under that name to the shared list from Calls(). Loading,
 * hiding and unloading take frames, so a test makes a request, steps or settles, and compares the
 * list with the manager's own state. Checks made straight after a request, with no step between,
 * pin down what happens within the call itself.
 */
#include "ui/UiManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "ui/UiAnimationComponent.h"
#include "ui/UiInstaller.h"

namespace Quillmont::Core::Ui {
namespace {

// Every call the test panels receive, as "<panel>:<call>".
std::vector<std::string>& Calls() {
    // One list for the whole process, because the scenes build the panels and a test has no chance
    // to pass them one. It outlives a test, hence the clearing in SetUp().
    static std::vector<std::string> calls;
    return calls;
}

class RecordingPanel final : public UiPanelBase {
public:
    void Init() override {
        UiPanelBase::Init();
        Calls().push_back(Scene() + ":Init");
    }
    void DeInit() override { Calls().push_back(Scene() + ":DeInit"); }
    void ApplyOverlay(const std::string& panelType) override {
        Calls().push_back(Scene() + ":Overlay(" + panelType + ")");
    }
    // Logged before the base class acts, so anything the base sets off comes later in the list.
    // Hide() does the same.
    void Show() override {
        Calls().push_back(Scene() + ":Show");
        UiPanelBase::Show();
    }
    void Hide(HideCompleted onCompleted) override {
        Calls().push_back(Scene() + ":Hide");
        // The completion callback must be handed on: this override is what receives it, and the
        // base class does the actual hiding.
        UiPanelBase::Hide(std::move(onCompleted));
    }
};

constexpr float kHideSeconds = 0.2f;

// A panel root with its content root and a clip player whose Hide clip runs 0.2 s.
Engine::GameObject& BuildPanel(bool keepScene) {
    // Takes the current runtime, because scene builders are registered once for the suite while
    // the runtime is new for each test.
    Engine::Runtime& rt = Engine::Runtime::Current();
    auto& root = rt.CreateGameObject("Root");
    auto& dummy = rt.CreateGameObject("Dummy", &root.GetTransform());
    // Starts inactive, so its active flag tells the tests whether the panel is on screen.
    dummy.SetActive(false);
    auto& animation = root.AddComponent<Engine::Animation>();
    // The clip must run only when a hide asks for it, not as soon as the scene is loaded.
    animation.SetPlayAutomatically(false);
    Engine::AnimationClip hide("Hide");
    // The clip moves nothing; its length is all that the tests need, to make a hide last a known
    // time.
    hide.SetLength(kHideSeconds);
    animation.AddClip(hide);
    auto& player = root.AddComponent<UiAnimationComponent>();
    // Index 0 is the clip added above, the only one, and is marked as the one to play on Hide.
    player.AddAnimClipType(0, AnimType::Hide);
    auto& panel = root.AddComponent<RecordingPanel>();
    panel.SetDummy(&dummy);
    panel.SetNotDeInitAsync(keepScene);
    // Connects the panel to its player: the panel raises the event and the player answers it.
    panel.ShowHideEvent().AddListener(player);
    return root;
}

class UiManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* name : {"UiTestA", "UiTestB", "UiTestC"})
            Engine::SceneManager::Register(name, [](Engine::Scene&) { BuildPanel(false); });
        Engine::SceneManager::Register("UiTestKeep", [](Engine::Scene&) { BuildPanel(true); });
        // A panel drawn through the scene's camera, as effects that fly between the table and the
        // panel need.
        Engine::SceneManager::Register("UiTestCamera", [](Engine::Scene&) {
            BuildPanel(false).AddComponent<Engine::Canvas>().SetRenderMode(
                Engine::CanvasRenderMode::ScreenSpaceCamera);
        });
    }

    void SetUp() override { Calls().clear(); }

    // One frame of 1/60 s on both clocks.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock->AdvanceMilliseconds(1000.0 / 60.0);
            rt.Step(1.0f / 60.0f);
        }
    }
    // Long enough for loads, 10 ms polls, hide clips and unloads to settle.
    void Settle() { Step(30); }

    // Null when the manager has no initialised panel of that name. The pointer is good only until
    // the panel's scene unloads.
    RecordingPanel* Panel(const std::string& name) const {
        return dynamic_cast<RecordingPanel*>(ui.FindInitedUiPanel(name));
    }
    // Asks the runtime's scene list and not the manager, so the manager's own account is checked
    // against an independent one.
    bool Loaded(const std::string& name) { return rt.Scenes().GetSceneByName(name) != nullptr; }
    int CountOf(const std::string& call) const {
        int n = 0;
        for (const auto& c : Calls()) n += c == call ? 1 : 0;
        return n;
    }

    // The order matters: the runtime takes the clock, and members are destroyed in reverse, so
    // `ui` goes while its runtime is still alive.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
    UiManager ui;
};

TEST_F(UiManagerTest, ShowLoadsInitsAndShowsWithTheEmptyPreviousName) {
    ui.ShowUiPanel("UiTestA", false);
    // The request only starts the load; until the panel is shown the current name stays empty.
    EXPECT_TRUE(ui.IsLoading("UiTestA"));
    EXPECT_EQ(ui.UiPanelType(), "");
    Settle();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"UiTestA:Init", "UiTestA:Show", "UiTestA:Overlay()"}));
    EXPECT_EQ(ui.UiPanelType(), "UiTestA");
    EXPECT_TRUE(Panel("UiTestA")->Dummy()->ActiveSelf());
}

TEST_F(UiManagerTest, ShowingTheCurrentPanelDoesNothing) {
    ui.ShowUiPanel("UiTestA", false);
    Settle();
    Calls().clear();
    ui.ShowUiPanel("UiTestA", false);
    // Neither value of the second argument makes a difference when the panel is already current.
    ui.ShowUiPanel("UiTestA", true);
    Settle();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(UiManagerTest, ShowOverAnotherTellsBothWhoIsAbove) {
    ui.ShowUiPanel("UiTestA", false);
    Settle();
    Calls().clear();
    ui.ShowUiPanel("UiTestB", false);
    Settle();
    // The panel underneath hears of the new one before that one is shown; the new one then learns
    // whom it covers.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"UiTestB:Init", "UiTestA:Overlay(UiTestB)", "UiTestB:Show",
                                                 "UiTestB:Overlay(UiTestA)"}));
    EXPECT_TRUE(ui.IsShowed("UiTestA"));
    EXPECT_EQ(ui.UiPanelType(), "UiTestB");
}

TEST_F(UiManagerTest, ShowUnloadingTheOthersHidesThemFirstWithoutOverlay) {
    ui.ShowUiPanel("UiTestA", false);
    Settle();
    Calls().clear();
    Engine::LogCapture cap;
    ui.ShowUiPanel("UiTestB", true);
    Settle();
    // A starts to hide before B is shown, so B is told of no panel beneath it. A's DeInit comes
    // last, as it waits for the 0.2 s hide clip.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"UiTestB:Init", "UiTestA:Hide", "UiTestB:Show",
                                                 "UiTestB:Overlay()", "UiTestA:DeInit"}));
    EXPECT_EQ(ui.UiPanelType(), "UiTestB");
    EXPECT_FALSE(Loaded("UiTestA"));
    EXPECT_FALSE(ui.IsInited("UiTestA"));
    EXPECT_FALSE(ui.IsHiding("UiTestA"));
    EXPECT_TRUE(cap.Contains("Unload async operation UiTestA"));
}

TEST_F(UiManagerTest, AlreadyLoadedPanelIsShownWithinTheCall) {
    ui.InitPanel("UiTestA");
    Settle();
    ASSERT_TRUE(ui.IsInited("UiTestA"));
    ui.ShowUiPanel("UiTestA", false);
    // No frame has been stepped since the call, so the panel was shown inside it.
    EXPECT_EQ(ui.UiPanelType(), "UiTestA");
    EXPECT_EQ(CountOf("UiTestA:Show"), 1);
}

TEST_F(UiManagerTest, HideWaitsForTheAnimationThenUnloads) {
    ui.ShowUiPanel("UiTestA", false);
    // Requested while A is still loading as well; B, the later request, ends up current.
    ui.ShowUiPanel("UiTestB", false);
    Settle();
    ui.HidePanel("UiTestB");
    // Hiding the current panel leaves none current, though A is still shown.
    EXPECT_EQ(ui.UiPanelType(), "");
    EXPECT_TRUE(ui.IsHiding("UiTestB"));
    EXPECT_TRUE(Panel("UiTestB")->Dummy()->ActiveSelf());
    // 0.2 s is 12 frames, less 2 makes 10, about 0.17 s: the clip is still running, so the panel
    // must be visible and not yet de-initialised.
    Step(static_cast<int>(kHideSeconds * 60) - 2);
    EXPECT_TRUE(Panel("UiTestB")->Dummy()->ActiveSelf());
    EXPECT_EQ(CountOf("UiTestB:DeInit"), 0);
    Settle();
    EXPECT_EQ(CountOf("UiTestB:DeInit"), 1);
    EXPECT_FALSE(Loaded("UiTestB"));
    EXPECT_TRUE(ui.IsShowed("UiTestA"));
}

TEST_F(UiManagerTest, APanelInCameraModeIsDrawnThroughTheMainCameraOverTheWholeScreen) {
    Engine::Screen::Get().SetSize(1080, 2340);  // 9:19.5
    auto& camera = rt.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
    // The screen's aspect is 1080 / 2340, about 0.46, below this minimum of 0.5625, so the canvas
    // is tested on a screen narrower than the camera's limit.
    camera.SetMinimumAspect(9.0f / 16.0f);
    ui.ShowUiPanel("UiTestCamera", false);
    Settle();
    Engine::Canvas* canvas = Panel("UiTestCamera")->GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->EffectiveCamera(), &camera);
    glm::vec2 corner;
    ASSERT_TRUE(canvas->ScreenToCanvasPoint({1080, 2340}, corner));
    // Canvas points are measured from the centre, so the far corner of the screen must land at
    // half the canvas size on both axes.
    EXPECT_NEAR(corner.x, canvas->Size().x / 2, 0.05f);
    EXPECT_NEAR(corner.y, canvas->Size().y / 2, 0.05f);
}

TEST_F(UiManagerTest, HideOfAPanelNotShownIsIgnored) {
    // The first hide names a panel that was never loaded, the second one that is initialised but
    // not shown. Neither may leave a trace.
    ui.HidePanel("UiTestA");
    ui.InitPanel("UiTestA");
    Settle();
    ui.HidePanel("UiTestA");
    Settle();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"UiTestA:Init"}));
}

TEST_F(UiManagerTest, AShowWhileHidingIsKeptAndHonouredOnceTheHideEnds) {
    // Asked for again in the frame its hide starts, and a frame into the hide.
    for (int framesLater : {0, 1}) {
        SCOPED_TRACE(framesLater);
        Calls().clear();
        ui.ShowUiPanel("UiTestA", false);
        Settle();
        ui.ShowUiPanel("UiTestB", false);
        Settle();
        ui.HidePanel("UiTestA");
        Step(framesLater);
        ui.ShowUiPanel("UiTestA", false);
        EXPECT_EQ(CountOf("UiTestA:Show"), 1) << "not while its hide animation plays";
        // Two settles, because the rest of the hide, the unload and a fresh load have to follow
        // one another.
        Settle();
        Settle();
        // The kept request does not revive the old panel: A goes through DeInit and a second Init.
        // B stayed on screen throughout, so it is told of A again before A is shown.
        EXPECT_EQ(Calls(), (std::vector<std::string>{
                               "UiTestA:Init", "UiTestA:Show", "UiTestA:Overlay()", "UiTestB:Init",
                               "UiTestA:Overlay(UiTestB)", "UiTestB:Show", "UiTestB:Overlay(UiTestA)",
                               "UiTestA:Hide", "UiTestA:DeInit", "UiTestA:Init", "UiTestB:Overlay(UiTestA)",
                               "UiTestA:Show", "UiTestA:Overlay(UiTestB)"}));
        EXPECT_EQ(ui.UiPanelType(), "UiTestA");
        EXPECT_TRUE(ui.IsShowed("UiTestA"));
        EXPECT_TRUE(Panel("UiTestA")->Dummy()->ActiveSelf());
        // Empties the manager for the next round: C pushes out A and B and is then hidden itself.
        // A panel left loaded would not log the Init that the list expects.
        ui.ShowUiPanel("UiTestC", true);
        Settle();
        Settle();
        ASSERT_FALSE(ui.IsInited("UiTestA"));
        ASSERT_FALSE(ui.IsInited("UiTestB"));
        ui.HidePanel("UiTestC");
        Settle();
        Settle();
    }
}

TEST_F(UiManagerTest, TwoShowsWhileHidingShowThePanelOnce) {
    ui.ShowUiPanel("UiTestA", false);
    Settle();
    ui.HidePanel("UiTestA");
    ui.ShowUiPanel("UiTestA", false);
    Step();
    ui.ShowUiPanel("UiTestA", false);
    Settle();
    Settle();
    // Two in all: the first show and one more for the pair of requests made during the hide.
    EXPECT_EQ(CountOf("UiTestA:Init"), 2);
    EXPECT_EQ(CountOf("UiTestA:Show"), 2);
    EXPECT_EQ(ui.UiPanelType(), "UiTestA");
}

TEST_F(UiManagerTest, PanelOnlyLoadingWhenOthersAreUnloadedIsUnloadedRightAfterInit) {
    ui.InitPanel("UiTestC");
    ui.ShowUiPanel("UiTestB", true);
    Settle();
    // The load already under way is not abandoned: C is initialised, then unloaded without having
    // been shown.
    EXPECT_EQ(CountOf("UiTestC:Init"), 1);
    EXPECT_EQ(CountOf("UiTestC:Show"), 0);
    EXPECT_EQ(CountOf("UiTestC:DeInit"), 1);
    EXPECT_FALSE(Loaded("UiTestC"));
    EXPECT_EQ(ui.UiPanelType(), "UiTestB");
}

TEST_F(UiManagerTest, AShowWhileThePanelsSceneUnloadsShowsItFromAFreshLoad) {
    ui.InitPanel("UiTestC");
    ui.ShowUiPanel("UiTestB", true);
    // Loaded, de-initialised, its unload not yet done.
    for (int i = 0; i < 30 && CountOf("UiTestC:DeInit") == 0; ++i) Step(1);
    ASSERT_EQ(CountOf("UiTestC:DeInit"), 1);
    // The case needs this short gap, with the panel de-initialised but its scene still present.
    ASSERT_TRUE(Loaded("UiTestC"));
    ui.ShowUiPanel("UiTestC", false);
    Settle();
    // A second Init shows that the dying panel was not reused.
    EXPECT_EQ(CountOf("UiTestC:Init"), 2);
    EXPECT_EQ(CountOf("UiTestC:Show"), 1);
    EXPECT_TRUE(ui.IsShowed("UiTestC"));
    EXPECT_EQ(ui.UiPanelType(), "UiTestC");
}

TEST_F(UiManagerTest, WaitingRequestWhosePanelWasMarkedForUnloadIsDropped) {
    ui.ShowUiPanel("UiTestC", false);
    ui.ShowUiPanel("UiTestB", true);  // marks the loading C
    Settle();
    // This show was asked for before C was marked, so it lapses with the mark; in the test above
    // the show comes after it and is honoured.
    EXPECT_EQ(CountOf("UiTestC:Show"), 0);
    EXPECT_EQ(CountOf("UiTestC:DeInit"), 1);
    EXPECT_FALSE(ui.IsShowed("UiTestC"));
    EXPECT_EQ(ui.UiPanelType(), "UiTestB");
}

TEST_F(UiManagerTest, TwoRequestsWaitingForOneLoadShowItOnce) {
    // B lies underneath so that a doubled show would also be seen as a second overlay call to it.
    ui.ShowUiPanel("UiTestB", false);
    Settle();
    ui.ShowUiPanel("UiTestA", false);
    ui.ShowUiPanel("UiTestA", false);
    Settle();
    EXPECT_EQ(CountOf("UiTestA:Init"), 1);
    EXPECT_EQ(CountOf("UiTestA:Show"), 1);
    EXPECT_EQ(CountOf("UiTestB:Overlay(UiTestA)"), 1) << "the panel under it is told once";
    EXPECT_EQ(ui.UiPanelType(), "UiTestA");
}

TEST_F(UiManagerTest, ShowingAShownPanelThatIsNotCurrentMakesItCurrentWithoutASecondShow) {
    ui.ShowUiPanel("UiTestA", false);
    ui.ShowUiPanel("UiTestB", false);
    Settle();
    Calls().clear();
    ui.ShowUiPanel("UiTestA", false);
    EXPECT_EQ(ui.UiPanelType(), "UiTestA");
    // Only the panel that is now covered is told; A was on screen already and gets neither Show
    // nor Overlay. All this happens within the call, as no frame is stepped.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"UiTestB:Overlay(UiTestA)"}));
    EXPECT_TRUE(ui.IsShowed("UiTestB"));
}

TEST_F(UiManagerTest, PanelKeepingItsSceneGetsNoDeInitAndCanBeShownAgain) {
    ui.ShowUiPanel("UiTestKeep", false);
    Settle();
    ui.HidePanel("UiTestKeep");
    Settle();
    EXPECT_EQ(CountOf("UiTestKeep:DeInit"), 0);
    EXPECT_TRUE(Loaded("UiTestKeep"));
    EXPECT_FALSE(ui.IsHiding("UiTestKeep"));
    // The scene stays loaded, so the content root being inactive is what shows that the hide took
    // place.
    EXPECT_FALSE(Panel("UiTestKeep")->Dummy()->ActiveSelf());
    ui.ShowUiPanel("UiTestKeep", false);
    // The panel is shown again within the call and without a second Init, since its scene never
    // went away.
    EXPECT_EQ(CountOf("UiTestKeep:Init"), 1);
    EXPECT_EQ(CountOf("UiTestKeep:Show"), 2);
    EXPECT_TRUE(Panel("UiTestKeep")->Dummy()->ActiveSelf());
    EXPECT_EQ(ui.UiPanelType(), "UiTestKeep");
}

TEST_F(UiManagerTest, ReloadUnloadsAndShowsAFreshPanel) {
    ui.ShowUiPanel("UiTestA", false);
    Settle();
    // A handle turns false when its object is destroyed, where a plain pointer would be left
    // dangling and could not be tested.
    Engine::Handle<RecordingPanel> before(Panel("UiTestA"));
    ui.ReloadPanel("UiTestA", false);
    EXPECT_EQ(ui.UiPanelType(), "");
    // A reload does not pass through the hiding state, yet the current name is cleared at once.
    EXPECT_FALSE(ui.IsHiding("UiTestA"));
    Settle();
    EXPECT_EQ(CountOf("UiTestA:Init"), 2);
    EXPECT_EQ(CountOf("UiTestA:Show"), 2);
    EXPECT_NE(Panel("UiTestA"), nullptr);
    EXPECT_FALSE(before) << "the old panel went with its scene";
    EXPECT_EQ(ui.UiPanelType(), "UiTestA");
}

TEST_F(UiManagerTest, EveryUnloadRequestHearsOfTheOneUnloadItJoined) {
    ui.ShowUiPanel("UiTestA", false);
    Settle();
    std::vector<std::string> done;
    ui.DeInitAsyncBasePanel("UiTestA", [&](const std::string& name) { done.push_back("first " + name); });
    // Arrives while the first unload is under way and joins it: one DeInit, and both callbacks run
    // in the order of the requests.
    ui.DeInitAsyncBasePanel("UiTestA", [&](const std::string& name) { done.push_back("second " + name); });
    // Both callbacks hold a reference to `done`, so they have to run before this test returns.
    Settle();
    EXPECT_EQ(done, (std::vector<std::string>{"first UiTestA", "second UiTestA"}));
    EXPECT_EQ(CountOf("UiTestA:DeInit"), 1);
    EXPECT_FALSE(Loaded("UiTestA"));
}

TEST_F(UiManagerTest, InstallerSharesOneManagerCreatedAtBuild) {
    auto& container = rt.Module<Engine::ServiceContainer>();
    UiInstaller::InstallBindings(container);
    // The bindings go in before Build(). Two resolves must then give the same address, as a second
    // manager would keep its own idea of which panel is current.
    container.Build();
    UiManager* first = container.Resolve<UiManager>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(container.Resolve<UiManager>(), first);
}

}  // namespace
}  // namespace Quillmont::Core::Ui
