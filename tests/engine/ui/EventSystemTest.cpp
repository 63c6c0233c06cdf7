#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerTestSupport.h"

namespace {

using Engine::Button;
using Engine::InputEvent;
using PointerTest::PointerFixture;
using PointerTest::Recorder;
using Strings = std::vector<std::string>;

using EventSystemTest = PointerFixture;

TEST_F(EventSystemTest, TapGoesToTheTopMostHandlerOnly) {
    Strings log;
    Box("under", {540, 960}).GetGameObject().AddComponent<Recorder>(log);
    Box("over", {540, 960}).GetGameObject().AddComponent<Recorder>(log);
    pointer.Tap({540, 960});
    Run();
    EXPECT_EQ(log, (Strings{"enter:over", "down:over", "exit:over", "up:over", "click:over"}));
}

TEST_F(EventSystemTest, ReleaseOverAnotherElementIsNoClick) {
    Strings log;
    Box("a", {300, 500}).GetGameObject().AddComponent<Recorder>(log);
    Box("b", {700, 500}).GetGameObject().AddComponent<Recorder>(log);
    pointer.Press({300, 500}).MoveTo({700, 500}).Release();
    Run();
    EXPECT_EQ(log, (Strings{"enter:a", "down:a", "exit:a", "enter:b", "exit:b", "up:a"}));

    // Back over the pressed element before letting go is a click again.
    log.clear();
    pointer.Press({300, 500}).MoveTo({700, 500}).MoveTo({310, 505}).Release();
    Run();
    EXPECT_EQ(log.back(), "click:a");
}

// The hit graphic is a label inside the button: the events go up to the first object that takes them,
// and enter/exit reach every object on the way.
TEST_F(EventSystemTest, EventsWalkUpFromTheHitGraphic) {
    Strings log;
    Engine::Image& frame = Box("frame", {540, 960}, {400, 400});
    frame.GetGameObject().AddComponent<Recorder>(log);
    Engine::Image& button = Box("button", {200, 200}, {200, 100}, &RectOf(frame));
    int clicks = 0;
    Button& b = button.GetGameObject().AddComponent<Button>();
    b.AddListener([&] { ++clicks; });
    Box("label", {100, 50}, {150, 50}, &RectOf(button));

    pointer.Tap({540, 960});
    Run();
    EXPECT_EQ(clicks, 1);
    // The frame hears enter and exit on the way up, but not down, up or click: the button took those.
    EXPECT_EQ(log, (Strings{"enter:frame", "exit:frame"}));
}

TEST_F(EventSystemTest, MouseHoversWithoutPressing) {
    Strings log;
    Box("a", {300, 500}).GetGameObject().AddComponent<Recorder>(log);
    Engine::ScriptedPointer mouse(rt, Engine::kMousePointerId);
    mouse.MoveTo({300, 500}).Press({300, 500}).Release().MoveTo({600, 600});
    while (!mouse.Idle()) Frames();
    Frames();
    EXPECT_EQ(log, (Strings{"enter:a", "down:a", "up:a", "click:a", "exit:a"}));
    // A finger hovers only while down: it leaves before it lets go, and resting where it lifted
    // enters nothing again.
    log.clear();
    pointer.Tap({300, 500}).Wait(3);
    Run();
    EXPECT_EQ(log, (Strings{"enter:a", "down:a", "exit:a", "up:a", "click:a"}));
}

// What gameplay in OnFrame sees.
class OverUiProbe : public Engine::Component {
public:
    std::vector<bool> over, consumed;

protected:
    void OnFrame() override {
        over.push_back(Engine::EventSystem::Get().IsPointerOverUi());
        consumed.push_back(Engine::EventSystem::Get().PointerConsumedThisFrame());
    }
};

TEST_F(EventSystemTest, PointerOverUiAndConsumption) {
    auto& probe = rt.CreateGameObject("probe").AddComponent<OverUiProbe>();
    Engine::Image& image = Box("button", {540, 960});
    Button& button = image.GetGameObject().AddComponent<Button>();
    // The click hides the button: the rest of the frame must still know the tap was the UI's.
    button.AddListener([&] { button.GetGameObject().SetActive(false); });

    pointer.MoveTo({100, 100}).Press({540, 960}).MoveTo({100, 100}).Release().Press({540, 960}).Release();
    Run();
    const std::vector<bool> over{false, true, false, false, true, true, false};
    const std::vector<bool> consumed{false, true, true, true, true, true, false};
    EXPECT_EQ(probe.over, over);
    EXPECT_EQ(probe.consumed, consumed);
    EXPECT_FALSE(button.GetGameObject().ActiveSelf());

    // A press that starts off the UI is the game's even when it ends over UI.
    button.GetGameObject().SetActive(true);
    probe.consumed.clear();
    pointer.Press({100, 100}).MoveTo({540, 960}).Release();
    Run();
    EXPECT_EQ(probe.consumed, std::vector<bool>(4, false));
    EXPECT_TRUE(Engine::EventSystem::Get().IsPointerOverUi());
}

// Press, move past the threshold, release: the drag target hears begin/drag/end and the click is off.
class DragProbe : public Engine::Component, public Engine::DragHandler, public Engine::PointerClickHandler {
public:
    std::vector<std::string> log;
    void OnBeginDrag(const Engine::PointerEventData& d) override { log.push_back("begin@" + X(d.position)); }
    void OnDrag(const Engine::PointerEventData& d) override { log.push_back("drag@" + X(d.position)); }
    void OnEndDrag(const Engine::PointerEventData& d) override { log.push_back("end@" + X(d.position)); }
    void OnPointerClick(const Engine::PointerEventData&) override { log.push_back("click"); }

private:
    static std::string X(glm::vec2 p) { return std::to_string(static_cast<int>(p.x)); }
};

TEST_F(EventSystemTest, DragPastThresholdCancelsTheClick) {
    events.SetDragThreshold(10);
    auto& probe = Box("slab", {540, 960}, {600, 200}).GetGameObject().AddComponent<DragProbe>();
    pointer.Press({500, 960}).MoveTo({505, 960}).Wait(1).MoveTo({520, 960}).MoveTo({540, 960}).Release();
    Run();
    EXPECT_EQ(probe.log, (Strings{"begin@520", "drag@520", "drag@540", "end@540"}));

    probe.log.clear();
    pointer.Press({500, 960}).MoveTo({505, 960}).Release();
    Run();
    EXPECT_EQ(probe.log, Strings{"click"});
}

TEST_F(EventSystemTest, TurningOffMidPressReleasesWithoutClick) {
    Strings log;
    Box("a", {300, 500}).GetGameObject().AddComponent<Recorder>(log);
    pointer.Press({300, 500});
    Run();
    events.SetEnabled(false);
    EXPECT_EQ(log, (Strings{"enter:a", "down:a", "up:a", "exit:a"}));
    pointer.Release().Tap({300, 500});
    Run();
    EXPECT_EQ(log.size(), 4u);
    EXPECT_FALSE(events.PointerConsumedThisFrame());
}

TEST_F(EventSystemTest, FocusLostMidPressLetsGoWithoutClick) {
    Strings log;
    Box("a", {300, 500}).GetGameObject().AddComponent<Recorder>(log);
    pointer.Press({300, 500});
    Run();
    rt.Module<Engine::Input>().ReleaseAll();
    pointer.Clear();
    Run();
    EXPECT_EQ(log, (Strings{"enter:a", "down:a", "exit:a", "up:a"}));
    pointer.Tap({300, 500});
    Run();
    EXPECT_EQ(log.back(), "click:a") << "the next tap clicks as usual";
}

// A button whose click destroys it: later frames must not reach it, whether the destruction waits
// for the end of the frame or is flushed inside the handler.
TEST_F(EventSystemTest, ButtonDestroyedInItsOwnClickHandler) {
    for (const bool flush : {false, true}) {
        SCOPED_TRACE(flush ? "flushed in the handler" : "deferred");
        Strings log;
        Engine::Image& image = Box("button", {540, 960});
        Engine::GameObject& object = image.GetGameObject();
        object.AddComponent<Recorder>(log);
        Button& button = object.AddComponent<Button>();
        Engine::Handle<Engine::GameObject> handle = &object;
        int clicks = 0;
        button.AddListener([&, handle] {
            ++clicks;
            rt.Destroy(*handle);
            if (flush) rt.FlushDestroyed();
        });
        pointer.Tap({540, 960}).Press({540, 960}).Release();
        Run();
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(handle);
        EXPECT_EQ(log, (Strings{"enter:button", "down:button", "exit:button", "up:button", "click:button"}));
        EXPECT_FALSE(events.IsPointerOverUi());
    }
}

}  // namespace
