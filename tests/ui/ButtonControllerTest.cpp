/*
 * Exercises ButtonController on live game objects: clicks, selection states, the on/off picture,
 * adverts, and showing and hiding. A click passes the bound action and its key to a handler, which
 * decides whether the action runs, while a status object answers whether the key is allowed at the
 * moment. State changes leave the button as AnimType events, and the fixture records them in one
 * shared list. Tests compare that list, so its order and its length both matter. Timed behaviour
 * is driven by stepping the runtime in frames of a tenth of a second.
 */
#include "ui/ButtonController.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "ui/UiAnimationComponent.h"

namespace Quillmont::Core::Ui {
namespace {

using Engine::SelectionState;

Engine::Sprite Picture(const char* name) {
    // Two by two pixels of four bytes make the 16 bytes. Every call creates a new texture, so
    // tests can tell pictures apart by comparing texture pointers.
    return Engine::Sprite(std::make_shared<Engine::Texture>(2, 2, std::vector<std::uint8_t>(16, 255), name));
}

// Remembers the handler's key and whether it let the action run.
struct RecordingHandler final : IButtonHandler {
    bool runAction = true;
    std::vector<std::string> keys;
    void Handle(const std::function<void()>& action, const std::any& args) override {
        // The cast throws std::bad_any_cast unless the controller passes the key as a std::string,
        // so the stored type is checked along with the text.
        keys.push_back(std::any_cast<std::string>(args));
        // The action may be an empty function, and calling one would throw.
        if (runAction && action) action();
    }
};

// Lets a test change the answer while a poll is running, and keeps the keys it was asked about.
struct SwitchStatus final : IButtonStatus {
    bool allow = false;
    std::vector<std::string> asked;
    bool IsAllow(const std::string& key) override {
        asked.push_back(key);
        return allow;
    }
};

class ButtonControllerTest : public ::testing::Test {
protected:
    // Every button made here reports to the same list, so a test that makes several has to clear
    // it between them. The Image is the component whose sprite the on/off state swaps.
    ButtonController& MakeButton() {
        auto& go = rt.CreateGameObject("button");
        go.AddComponent<Engine::Image>();
        auto& button = go.AddComponent<ButtonController>();
        // Records every kind fired on the three events.
        for (AnimTypeEvent* e :
             {&button.ChangeButtonStateEvent(), &button.ShowHideEvent(), &button.ChangeAdsStateEvent()}) {
            e->AddListener([this](AnimType type, PlayStateCallback) { fired.push_back(type); });
        }
        return button;
    }
    void Step(int frames = 1) {
        // Ten frames make one second, so Step(5) is half a second.
        for (int i = 0; i < frames; ++i) rt.Step(0.1f);
    }
    // An animation player on the button with one clip of `length` seconds for `type`.
    static UiAnimationComponent& AddClipPlayer(ButtonController& button, const char* clip, float length,
                                               AnimType type) {
        auto& animation = button.GetGameObject().AddComponent<Engine::Animation>();
        // The clip must start only when an event asks for it, not when the object becomes active.
        animation.SetPlayAutomatically(false);
        Engine::AnimationClip only(clip);
        only.SetLength(length);
        animation.AddClip(only);
        auto& player = button.GetGameObject().AddComponent<UiAnimationComponent>();
        // Index 0 is the single clip added above. The caller still has to add the player to the
        // event that should drive it.
        player.AddAnimClipType(0, type);
        return player;
    }

    Engine::Runtime rt;
    std::vector<AnimType> fired;
};

TEST_F(ButtonControllerTest, ClickRunsOnlyTheLastBoundActionThroughItsHandler) {
    auto& button = MakeButton();
    int first = 0, second = 0, layout = 0;
    button.AddListener([&layout] { ++layout; });
    button.SetButtonLogic([&first] { ++first; });
    auto handler = std::make_shared<RecordingHandler>();
    // The second call replaces the first action, while the plain listener added above is kept
    // apart and survives.
    button.SetButtonLogic([&second] { ++second; }, handler, "reward_skin");
    button.Click();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(layout, 1) << "listeners the layout wired stay";
    EXPECT_EQ(handler->keys, std::vector<std::string>{"reward_skin"});

    // The handler is still called but withholds the action, so the count stays where it was.
    handler->runAction = false;
    button.Click();
    EXPECT_EQ(second, 1) << "the handler decides whether the action runs";
}

TEST_F(ButtonControllerTest, WithoutHandlerAndStatusTheActionRunsAtOnceAndIsAlwaysAllowed) {
    auto& button = MakeButton();
    int clicks = 0;
    button.SetButtonLogic([&clicks] { ++clicks; });
    button.Click();
    EXPECT_EQ(clicks, 1);
    // A status object is present even though none was given, so callers can ask it without a null
    // check.
    ASSERT_NE(button.ButtonStatus(), nullptr);
    EXPECT_TRUE(button.ButtonStatus()->IsAllow("anything"));
}

TEST_F(ButtonControllerTest, SelectionStatesFireTheirAnimations) {
    struct Case {
        const char* what;
        std::vector<SelectionState> states;
        std::vector<AnimType> expected;
    };
    // The last two rows depend on the state remembered between calls. Highlighted fires nothing
    // and does not hide that the button was pressed, so Normal still fires after it. Selected
    // after Disabled fires Normal, and the Normal that follows adds nothing because the button
    // already counts as normal: three states, two events.
    const std::vector<Case> cases = {
        {"normal from normal fires nothing", {SelectionState::Normal}, {}},
        {"highlighted fires nothing", {SelectionState::Highlighted}, {}},
        {"pressed twice fires twice",
         {SelectionState::Pressed, SelectionState::Pressed},
         {AnimType::Pressed, AnimType::Pressed}},
        {"back to normal after pressed",
         {SelectionState::Pressed, SelectionState::Highlighted, SelectionState::Normal},
         {AnimType::Pressed, AnimType::Normal}},
        {"selected counts as normal",
         {SelectionState::Disabled, SelectionState::Selected, SelectionState::Normal},
         {AnimType::Disable, AnimType::Normal}},
    };
    for (const Case& c : cases) {
        // Each case needs a new button because the previous state decides what fires, and an empty
        // list because that is shared.
        auto& button = MakeButton();
        fired.clear();
        for (SelectionState s : c.states) button.DoStateTransition(s, false);
        EXPECT_EQ(fired, c.expected) << c.what;
    }
    auto& button = MakeButton();
    // The number 5 names no selection state, and it must be refused instead of being treated as
    // one that fires nothing.
    EXPECT_THROW(button.DoStateTransition(static_cast<SelectionState>(5), false), std::out_of_range);
}

TEST_F(ButtonControllerTest, PointerPressPlaysThePressedAnimationOnItsPlayer) {
    auto& button = MakeButton();
    auto& player = AddClipPlayer(button, "Press", 0.2f, AnimType::Pressed);
    button.ChangeButtonStateEvent().AddListener(player);

    Engine::PointerEventData data;
    button.OnPointerEnter(data);
    button.OnPointerDown(data);
    EXPECT_TRUE(player.IsPlaying());
    // The recorder listens to the same event as the player. Its single entry shows that the
    // pointer entering the button fired nothing.
    EXPECT_EQ(fired, std::vector<AnimType>{AnimType::Pressed});
}

TEST_F(ButtonControllerTest, AButtonPutAwayDisabledOrPressedComesBackLookingNormal) {
    for (const bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "pressed" : "disabled");
        auto& button = MakeButton();
        Engine::PointerEventData data;
        if (pressed) {
            button.OnPointerEnter(data);
            button.OnPointerDown(data);
        } else {
            button.SetInteractable(false);
        }
        // Drops the Pressed or Disable event from the set-up, so only what follows is compared.
        fired.clear();
        button.GetGameObject().SetActive(false);
        // The return to normal fires while the button is being put away.
        EXPECT_EQ(fired, std::vector<AnimType>{AnimType::Normal});
        button.SetInteractable(true);
        button.GetGameObject().SetActive(true);
        EXPECT_EQ(button.CurrentAnimState(), SelectionState::Normal);
        // Still the one entry from before: neither becoming interactable while inactive nor coming
        // back fires Normal again.
        EXPECT_EQ(fired, std::vector<AnimType>{AnimType::Normal});
    }
}

TEST_F(ButtonControllerTest, IsOnChangesThePictureOnlyForASettingWithBothPictures) {
    struct Case {
        const char* what;
        ButtonController::ButtonType type;
        bool bothPictures;
        bool changes;
    };
    const std::vector<Case> cases = {
        {"simple", ButtonController::ButtonType::Simple, true, false},
        {"ads", ButtonController::ButtonType::Ads, true, false},
        {"setting missing a picture", ButtonController::ButtonType::Setting, false, false},
        {"setting", ButtonController::ButtonType::Setting, true, true},
    };
    for (const Case& c : cases) {
        auto& button = MakeButton();
        button.SetButtonType(c.type);
        Engine::Sprite on = Picture("on");
        Engine::Sprite off = Picture("off");
        // An empty sprite has no texture, which is how the button is given only one of its two
        // pictures.
        button.SetStateSprites(on, c.bothPictures ? off : Engine::Sprite());
        auto* image = button.GetComponent<Engine::Image>();
        EXPECT_TRUE(button.IsOn()) << c.what;
        button.SetIsOn(false);
        EXPECT_FALSE(button.IsOn()) << c.what;
        // The flag flips for every type, but the picture follows only in the last row. In the
        // other rows the image never receives either texture, so this comparison and the one for
        // the on picture are both false.
        EXPECT_EQ(image->GetSprite().texture == off.texture && off.texture, c.changes) << c.what;
        button.SetIsOn(true);
        EXPECT_EQ(image->GetSprite().texture == on.texture, c.changes) << c.what;
    }
}

TEST_F(ButtonControllerTest, DisableAdsHidesTheMarkersAndMakesTheButtonPlain) {
    auto& button = MakeButton();
    button.SetButtonType(ButtonController::ButtonType::Ads);
    auto& icon = rt.CreateGameObject("icon", &button.GetTransform());
    auto& marker = rt.CreateGameObject("marker", &button.GetTransform());
    button.SetAdsIcon(&icon);
    button.SetAdsDownload(&marker);
    button.DisableAds();
    EXPECT_EQ(button.GetButtonType(), ButtonController::ButtonType::Simple);
    EXPECT_FALSE(icon.ActiveSelf());
    EXPECT_FALSE(marker.ActiveSelf());
    // The button is now of the Simple type, so reporting an advert as ready must neither bring the
    // icon back nor fire an animation.
    button.ShowAdsStatus(true);
    EXPECT_FALSE(icon.ActiveSelf());
    EXPECT_TRUE(fired.empty());
}

TEST_F(ButtonControllerTest, AdsPollShowsNotAvailableUntilAnAdvertIsReady) {
    auto& button = MakeButton();
    button.SetButtonType(ButtonController::ButtonType::Ads);
    auto& icon = rt.CreateGameObject("icon", &button.GetTransform());
    auto& marker = rt.CreateGameObject("marker", &button.GetTransform());
    button.SetAdsIcon(&icon);
    button.SetAdsDownload(&marker);
    auto status = std::make_shared<SwitchStatus>();
    // The action is empty and there is no handler, because this test only needs the key and the
    // status that the poll asks.
    button.SetButtonLogic({}, nullptr, "reward_coin", status);

    // The first check happens at once, without waiting for a frame, so the marker and its event
    // are there immediately.
    button.StartAdsPoll();
    EXPECT_FALSE(icon.ActiveSelf());
    EXPECT_TRUE(marker.ActiveSelf());
    EXPECT_EQ(fired, std::vector<AnimType>{AnimType::AdsNotAvailable});
    status->allow = true;
    // Half a second has passed. The advert is ready, but the next check is not due yet.
    Step(5);
    EXPECT_TRUE(button.IsAdsPollRunning()) << "checks once a second";
    // Eleven frames make 1.1 s, just past the check due at one second. That check finds the
    // advert, swaps the marker for the icon and ends the poll.
    Step(6);
    EXPECT_FALSE(button.IsAdsPollRunning());
    EXPECT_TRUE(icon.ActiveSelf());
    EXPECT_FALSE(marker.ActiveSelf());
    EXPECT_EQ(fired, (std::vector<AnimType>{AnimType::AdsNotAvailable, AnimType::AdsAvailable}));
    EXPECT_EQ(status->asked.front(), "reward_coin");
}

TEST_F(ButtonControllerTest, HidingStopsTheAdsPoll) {
    auto& button = MakeButton();
    button.SetButtonType(ButtonController::ButtonType::Ads);
    // This status keeps answering no, so the poll would not end by itself and only hiding can stop
    // it.
    button.SetButtonLogic({}, nullptr, "reward_coin", std::make_shared<SwitchStatus>());
    button.StartAdsPoll();
    ASSERT_TRUE(button.IsAdsPollRunning());
    button.SetVisible(false, false);
    EXPECT_FALSE(button.IsAdsPollRunning());
    EXPECT_FALSE(button.GetGameObject().ActiveSelf());
}

TEST_F(ButtonControllerTest, AnimatedHideWaitsForItsAnimationAndWithoutListenersHidesAtOnce) {
    // Built without MakeButton because the fixture's recorder would count as a listener. With
    // nobody to play the hide, waiting for it would leave the button on screen.
    auto& bare = rt.CreateGameObject("bare").AddComponent<ButtonController>();
    bare.SetVisible(false, true);
    EXPECT_FALSE(bare.GetGameObject().ActiveSelf());

    auto& button = MakeButton();
    auto& player = AddClipPlayer(button, "Hide", 0.3f, AnimType::Hide);
    button.ShowHideEvent().AddListener(player);

    button.SetVisible(false, true);
    // The clip lasts 0.3 s: after two frames, at 0.2 s, the button is still active, and the third
    // frame lets it go.
    Step(2);
    EXPECT_TRUE(button.GetGameObject().ActiveSelf());
    Step(1);
    EXPECT_FALSE(button.GetGameObject().ActiveSelf());

    fired.clear();
    button.SetVisible(true, true);
    // Showing activates the object at once, unlike hiding, which waits for its clip.
    EXPECT_TRUE(button.GetGameObject().ActiveSelf());
    EXPECT_EQ(fired, std::vector<AnimType>{AnimType::Show});

    // Shown again while its hide still plays: the interrupted hide does not put it away.
    button.SetVisible(false, true);
    Step(1);
    button.SetVisible(true, true);
    // Together with the frame before, this makes 0.5 s, well past the end of the 0.3 s hide clip.
    // A completion left over from that hide would have switched the button off by now.
    Step(4);
    EXPECT_TRUE(button.GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace Quillmont::Core::Ui
