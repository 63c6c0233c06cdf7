/*
 * Passes hand-made SDL events to SdlInputTranslator and compares the engine events that come back.
 * The small builders fill in the event fields a test needs, and a window size supplies the scale
 * between window points and drawable pixels. Mouse positions arrive in window points and touches
 * as fractions, yet both must end up in pixels measured from the bottom left. Further tests cover
 * the way back to window points, the events that must yield nothing, and the key table.
 */
#include "engine/backends/sdl/SdlInputTranslator.h"

#include <gtest/gtest.h>

namespace {

using Engine::InputEvent;
using Engine::InputEventType;
using Engine::Key;
using Engine::SdlInputTranslator;

// A 540x960 window on a 2x screen: 1080x1920 drawable pixels.
const Engine::SdlWindowSize kRetina{540, 960, 1080, 1920};

// The event starts zeroed, so unset fields are 0. The default which stands for an ordinary mouse;
// passing SDL_TOUCH_MOUSEID marks an event that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// x and y are fractions of the window, with y growing downwards. The default touch id just has to
// differ from SDL_MOUSE_TOUCHID, which marks touches made from the mouse.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    e.tfinger.touchId = touch;
    return e;
}

// A repeat other than 0 marks a key that is being held down, not newly pressed.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

TEST(SdlInputTranslatorTest, MouseIsFlippedAndScaledToDrawablePixels) {
    struct Case {
        int x, y;
        glm::vec2 expected;
    };
    // Position (540, 240) shows both steps: x is 540 * 2 = 1080, and y is flipped and then scaled,
    // (960 - 240) * 2 = 1440.
    const Case cases[] = {
        {0, 0, {0, 1920}},       // top-left of the window is the top of the screen
        {0, 960, {0, 0}},        // bottom-left is the engine's origin
        {270, 480, {540, 960}},  // the middle stays the middle
        {540, 240, {1080, 1440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        auto down = SdlInputTranslator::Translate(MouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y), kRetina);
        ASSERT_TRUE(down);
        EXPECT_EQ(*down, InputEvent::PointerDown(Engine::kMousePointerId, c.expected));
    }
    // Same sizes: only the flip.
    auto up = SdlInputTranslator::Translate(MouseButton(SDL_MOUSEBUTTONUP, 100, 100), {540, 960, 540, 960});
    ASSERT_TRUE(up);
    EXPECT_EQ(*up, InputEvent::PointerUp(Engine::kMousePointerId, {100, 860}));

    // Motion uses its own part of the SDL event union, so it is filled in by hand here. Near the
    // bottom edge, y is (960 - 950) * 2 = 20.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 950;
    auto move = SdlInputTranslator::Translate(motion, kRetina);
    ASSERT_TRUE(move);
    EXPECT_EQ(*move, InputEvent::PointerMove(Engine::kMousePointerId, {20, 20}));
}

TEST(SdlInputTranslatorTest, TouchesUseNormalisedCoordinatesAndKeepFingerIds) {
    // Fractions scale straight to drawable pixels: 0.25 * 1080 = 270 across, and (1 - 0.25) * 1920
    // = 1440 up.
    auto down = SdlInputTranslator::Translate(Finger(SDL_FINGERDOWN, 0.25f, 0.25f, 42), kRetina);
    ASSERT_TRUE(down);
    EXPECT_EQ(*down, InputEvent::PointerDown(42, {270, 1440}));
    // Finger 43 was never pressed, yet its move is still translated: an event is judged alone,
    // without a record of earlier ones.
    auto move = SdlInputTranslator::Translate(Finger(SDL_FINGERMOTION, 1.0f, 1.0f, 43), kRetina);
    ASSERT_TRUE(move);
    EXPECT_EQ(*move, InputEvent::PointerMove(43, {1080, 0}));
    auto up = SdlInputTranslator::Translate(Finger(SDL_FINGERUP, 0.5f, 0.0f, 42), kRetina);
    ASSERT_TRUE(up);
    EXPECT_EQ(*up, InputEvent::PointerUp(42, {540, 1920}));
}

TEST(SdlInputTranslatorTest, ScreenPointsGoBackToTheWindowPointsATouchThereReports) {
    // Phone pages: CSS pixels times the device pixel ratio, odd sizes included.
    const Engine::SdlWindowSize sizes[] = {
        {390, 844, 1170, 2532}, {360, 640, 720, 1280}, {412, 915, 1133, 2516}};
    // Fractions of the screen from the bottom left, including the origin, the far corner and
    // points close to an edge.
    const glm::vec2 points[] = {{0, 0}, {1, 1}, {0.5f, 0.25f}, {0.9f, 0.999f}};
    // The third size scales unevenly: 412 * 2.75 is exactly 1133, but 915 * 2.75 is 2516.25
    // against a height of 2516. Using one ratio for both axes would therefore drift.
    for (const auto& size : sizes) {
        for (const glm::vec2& n : points) {
            SCOPED_TRACE(::testing::Message()
                         << size.windowWidth << "x" << size.windowHeight << " at " << n.x << "," << n.y);
            const glm::vec2 screen{n.x * static_cast<float>(size.drawableWidth),
                                   n.y * static_cast<float>(size.drawableHeight)};
            // For the 360x640 page and the point (0.5, 0.25), the screen position is (360, 320)
            // and the window position (180, 480).
            const glm::vec2 window = SdlInputTranslator::ScreenToWindow(screen, size);
            EXPECT_NEAR(window.y, (1 - n.y) * static_cast<float>(size.windowHeight), 1e-3f)
                << "y points down";
            // A touch there, reported as SDL does (normalised to the canvas), lands on the same point.
            auto touch = SdlInputTranslator::Translate(
                Finger(SDL_FINGERDOWN, window.x / static_cast<float>(size.windowWidth),
                       window.y / static_cast<float>(size.windowHeight), 1),
                size);
            ASSERT_TRUE(touch);
            // The tolerance is wider than for the window point because the value has been
            // converted there and back in floats and scaled up to pixels.
            EXPECT_NEAR(touch->position.x, screen.x, 1e-2f);
            EXPECT_NEAR(touch->position.y, screen.y, 1e-2f);
        }
    }
}

TEST(SdlInputTranslatorTest, DuplicatesAndIrrelevantEventsAreDropped) {
    struct Case {
        const char* name;
        SDL_Event event;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL can report one press as both a touch and a mouse event. Dropping the copy, known by its
    // special id, keeps a tap from counting twice.
    const Case cases[] = {
        {"mouse made from a touch",
         MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
        {"touch made from the mouse", Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1, SDL_MOUSE_TOUCHID)},
        {"right button", MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)},
        {"key auto-repeat", KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1)},
        {"unmapped key", KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK)},
        {"not input", quit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty result means there is no event to pass on, so callers have to test it before
        // reading the value.
        EXPECT_FALSE(SdlInputTranslator::Translate(c.event, kRetina));
    }
}

TEST(SdlInputTranslatorTest, KeysMapToEngineKeys) {
    // Several SDL keys may share one engine key, as Return and keypad Enter do. Letters, digits
    // and function keys are sampled at both ends of their ranges, where an offset error would
    // show.
    const std::pair<SDL_Keycode, Key> cases[] = {
        {SDLK_ESCAPE, Key::Escape},  {SDLK_AC_BACK, Key::Back}, {SDLK_RETURN, Key::Enter},
        {SDLK_KP_ENTER, Key::Enter}, {SDLK_a, Key::A},          {SDLK_z, Key::Z},
        {SDLK_0, Key::Num0},         {SDLK_9, Key::Num9},       {SDLK_F1, Key::F1},
        {SDLK_F12, Key::F12},        {SDLK_LEFT, Key::Left},    {SDLK_RSHIFT, Key::Shift},
    };
    for (auto [sym, key] : cases) {
        SCOPED_TRACE(SDL_GetKeyName(sym));
        EXPECT_EQ(SdlInputTranslator::Translate(KeyEvent(SDL_KEYDOWN, sym), kRetina),
                  InputEvent::KeyDown(key));
        EXPECT_EQ(SdlInputTranslator::Translate(KeyEvent(SDL_KEYUP, sym), kRetina), InputEvent::KeyUp(key));
    }
}

}  // namespace
