/*
 * Builds two scenes in code: a host screen with a backdrop, a top bar and the game's services, and
 * an offer panel that slides in over it. The host's builder runs first and ends by asking the
 * UiManager for the panel by name; the panel's builder then searches the running scene for the
 * host's gem counter and gem flight and connects itself to them. The small helpers at the top make
 * rects, pictures, labels and buttons for both builders. Button and switch callbacks hold Handles
 * and test them when they run, because the objects may be gone by then.
 */
#include "DemoUiScene.h"

#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "DemoGemFlight.h"
#include "DemoUiPanel.h"
#include "core/CoreInstaller.h"
#include "effects/UIGradient.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaSimulator.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/sprites/SpriteFactory.h"
#include "platform/BriskoAdsType.h"
#include "platform/OrvOverlayBuilder.h"
#include "platform/PlatformInstaller.h"
#include "platform/RewardButtonController.h"
#include "ui/ButtonController.h"
#include "ui/SafeArea.h"
#include "ui/UiAnimTweenObj.h"
#include "ui/UiInstaller.h"
#include "ui/UiManager.h"
#include "ui/UiTweener.h"
#include "ui/UiTweenerComponent.h"

namespace {

using namespace Engine;
using Quillmont::Core::Ui::AnimType;
using Quillmont::Core::Ui::ButtonController;
using Quillmont::Core::Ui::UiAnimTweenObj;
using Quillmont::Core::Ui::UiTweener;
using Quillmont::Core::Ui::UiTweenerComponent;
using Kind = UiTweener::TweenAnimType;

// The palette: light pastels behind, warm orange for the main action, violet for adverts.
constexpr glm::vec4 kSky{0.73f, 0.85f, 1.0f, 1.0f};
constexpr glm::vec4 kCream{1.0f, 0.95f, 0.87f, 1.0f};
constexpr glm::vec4 kMint{0.55f, 0.88f, 0.72f, 1.0f};
constexpr glm::vec4 kLilac{0.78f, 0.72f, 0.98f, 1.0f};
constexpr glm::vec4 kPlum{0.36f, 0.28f, 0.47f, 1.0f};
constexpr glm::vec4 kPaper{1.0f, 0.985f, 0.955f, 1.0f};
// One scalar fills all four components, so alpha is 1 as well.
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kOrangeTop{1.0f, 0.74f, 0.36f, 1.0f};
constexpr glm::vec4 kOrangeBottom{1.0f, 0.52f, 0.2f, 1.0f};
constexpr glm::vec4 kVioletTop{0.74f, 0.58f, 1.0f, 1.0f};
constexpr glm::vec4 kVioletBottom{0.55f, 0.38f, 0.93f, 1.0f};
constexpr glm::vec4 kRoseTop{1.0f, 0.68f, 0.62f, 1.0f};
constexpr glm::vec4 kRoseBottom{0.98f, 0.47f, 0.52f, 1.0f};
constexpr glm::vec4 kTextShadow{0.35f, 0.16f, 0.08f, 0.32f};

// Where a phone's notch and home bar would be on the 540x960 screenshot, when none is given.
constexpr SafeAreaSimulator::Insets kDefaultInsets{0, 34, 0, 64};

// The top bar's label is written out as "1,280" in BuildScreen, so change both together or the
// counter will jump the first time the panel updates it.
constexpr int kStartGems = 1280;
// Canvas units from the centre of the safe area. The window is built at the away position, Show
// runs away to rest and Hide runs rest to away, so all three must keep using this pair.
constexpr float kWindowRestY = -40.0f;
constexpr float kWindowAwayY = -1500.0f;

// Eases for the panel's tweeners, as curves from progress to share of the way.
AnimationCurve BackOut(float overshoot = 1.08f) {
    // The curve leaves 0 steeply, passes the target at 62% of the time and settles back to 1. With
    // the default 1.08 the window's 1460-unit slide from -1500 to -40 goes 0.08 * 1460 = 116.8
    // units too far, up to about y = 77, before it comes to rest.
    return AnimationCurve{{0.0f, 0.0f, 0.0f, 3.4f}, {0.62f, overshoot, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
}
// Starts from rest and is fastest at the end, which suits things that leave: they are gone before
// they would need to slow down.
AnimationCurve EaseIn() {
    return AnimationCurve{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.2f, 0.0f}};
}
// The mirror of EaseIn: fastest at the start, with a flat arrival, so a press or a fade answers at
// once.
AnimationCurve EaseOut() {
    return AnimationCurve{{0.0f, 0.0f, 0.0f, 2.2f}, {1.0f, 1.0f, 0.0f, 0.0f}};
}

// Position and anchor are both vec2 and stand in a different order here than in SetPointAnchored,
// so swapped arguments still compile. The defaults centre the box on its parent.
RectTransform& Box(const char* name, RectTransform& parent, glm::vec2 size, glm::vec2 position = {0, 0},
                   glm::vec2 anchor = {0.5f, 0.5f}) {
    auto& rect = RectTransform::Create(name, parent);
    rect.SetPointAnchored(anchor, size, position);
    return rect;
}

RectTransform& Stretched(const char* name, RectTransform& parent) {
    auto& rect = RectTransform::Create(name, parent);
    rect.SetStretched();
    return rect;
}

// A stock sprite drawn `px` pixels high at the reference size (sliced ones keep their corners).
Image& Picture(RectTransform& rect, SpriteId id, int px, const glm::vec4& color) {
    const SpriteInfo info = SpriteFactory::Shared().Get(id, px);
    auto& image = rect.GetGameObject().AddComponent<Image>();
    image.SetSprite(Sprite(info.texture, glm::vec4(0.0f), info.border));
    // The border alone does not make the image sliced; without this type a stretched pill or
    // button would have its corners stretched with it.
    if (SpriteFactory::IsSliced(id)) image.SetType(Image::Type::Sliced);
    image.SetColor(color);
    return image;
}

// A burst of gold and white stars off an icon `size` canvas units across, once the panel is in and
// again every couple of seconds. Authored at unit scale (the icon is 1 across) and scaled by the
// icon's size, as UI effects are.
ParticleSystem& Sparkles(RectTransform& icon, float size) {
    auto& object = Runtime::Current().CreateGameObject("Sparkles", &icon.GetTransform());
    // This scale turns the unit-sized settings below into canvas units. For the 290-unit gem the
    // emitter's radius is 0.32 * 290, about 93 units, and the stars are 20 to 46 units across.
    object.GetTransform().SetLocalScale(glm::vec3(size));
    ParticleSystem::Settings s;
    s.duration = 2.4f;
    s.looping = true;
    // No steady stream: every star comes from the burst below.
    s.emissionRate = 0.0f;
    // The first burst at 0.7 s falls after the window's 0.55 s slide. The longest-lived star is
    // gone at 0.7 + 1.1 = 1.8 s, inside the 2.4 s loop, so bursts do not overlap.
    s.bursts = {{0.7f, 28}};
    s.startLifetime = FloatRange(0.6f, 1.1f);
    s.startSpeed = FloatRange(0.7f, 1.5f);
    s.startSize = FloatRange(0.07f, 0.16f);
    s.startRotation = FloatRange(0.0f, 360.0f);
    s.startColor = ColorRange(glm::vec4(1.0f, 0.86f, 0.36f, 1.0f), glm::vec4(1.0f, 1.0f, 0.94f, 1.0f));
    s.gravity = 1.0f;
    s.gravityModifier = 1.2f;
    s.shape = EmitterShape::Sphere(0.32f);
    // Stars swell from 40% to full size in the first quarter of their life, then shrink to
    // nothing, while the colour below keeps them opaque until 70% and fades only the alpha.
    s.sizeOverLife =
        AnimationCurve{{0.0f, 0.4f, 0.0f, 4.0f}, {0.25f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -1.4f, 0.0f}};
    s.colorOverLife =
        ColorGradient{{0.0f, glm::vec4(1.0f)}, {0.7f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    auto& system = object.AddComponent<ParticleSystem>(std::move(s));
    auto star = std::make_shared<Material>("Unlit", "Sparkle");
    // The fade at the end of a star's life is in its alpha, which an opaque material would not
    // show.
    star->SetTransparent(true);
    star->SetDoubleSided(true);
    star->SetTexture(Material::kBaseMap, SpriteFactory::Shared().Get(SpriteId::Star, 64).texture);
    system.SetMaterial(std::move(star));
    return system;
}

// Top colour to bottom colour over a white graphic. A gradient starts white on its first frame,
// so the colours come as a one-entry cycle, which takes them on as soon as it runs.
// Inside a panel, the panel starts it with each show.
UIGradient& Gradient(RectTransform& rect, const glm::vec4& top, const glm::vec4& bottom,
                     DemoUiPanel* panel = nullptr) {
    auto& gradient = rect.GetGameObject().AddComponent<UIGradient>();
    // Pass the panel for anything under its content. That content is inactive between shows, so
    // colours started once here would not come back on the second show.
    if (panel) {
        panel->AddGradient(gradient, top, bottom);
    } else {
        gradient.SetColors({UIGradient::Entry{top, bottom, 0.0f}}, 1.0f);
    }
    return gradient;
}

Text& Label(RectTransform& rect, std::u8string_view text, float size, const glm::vec4& color, bool bold,
            bool shadow = false) {
    auto& label = rect.GetGameObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetBold(bold);
    // Labels lie over buttons and other touch areas; as raycast targets they would take the touch
    // meant for what is under them.
    label.SetRaycastTarget(false);
    if (shadow) label.SetShadow(kTextShadow, {0.0f, -4.0f});
    return label;
}

// A tweener of `type` on `owner`, played by `player`, with these descriptions.
UiTweener& AddTweener(GameObject& owner, UiTweenerComponent& player, AnimType type,
                      std::initializer_list<UiAnimTweenObj> descriptions) {
    // Each call adds a further UiTweener, so one object carries several, one per animation type.
    // The player is what the events reach, so a tweener not added to it would never be played by
    // them.
    auto& tweener = owner.AddComponent<UiTweener>();
    tweener.SetAnimType(type);
    for (const UiAnimTweenObj& d : descriptions) tweener.AddAnimTweenObj(d);
    player.AddTweener(tweener);
    return tweener;
}

// Uniform scale with both ends given. Tweens that follow one another must therefore agree: Pressed
// ends at 0.92 and Normal starts at 0.92, otherwise the button would jump on release.
UiAnimTweenObj ScaleTo(RectTransform& rect, float from, float to, float seconds, AnimationCurve curve) {
    return UiAnimTweenObj()
        .SetTweenAnimType(Kind::Scale)
        .SetRect(rect)
        .SetStartValue(glm::vec3(from))
        .SetEndValue(glm::vec3(to))
        .SetTime(seconds)
        .SetAnimCurveType(std::move(curve));
}

// The game's button over a sliced base: squashes while pressed and springs back, pops in when shown.
ButtonController& PressableButton(RectTransform& rect, SpriteId base, int px, const glm::vec4& top,
                                  const glm::vec4& bottom, DemoUiPanel* panel = nullptr) {
    // The picture stays white so that the gradient alone gives the button its colours.
    Picture(rect, base, px, kWhite);
    Gradient(rect, top, bottom, panel);
    GameObject& object = rect.GetGameObject();
    auto& button = object.AddComponent<ButtonController>();
    ColorBlock colors;
    colors.pressed = {0.9f, 0.9f, 0.9f, 1.0f};
    colors.highlighted = kWhite;
    colors.disabled = kWhite;  // a window fading in is briefly not interactable: no grey flash
    button.SetColors(colors);

    auto& player = object.AddComponent<UiTweenerComponent>();
    // The squash is short so that it answers the finger, the release slower with a slight bounce:
    // 0.92 + 0.08 * 1.05 = 1.004 at its peak, barely above full size. The pop-in below covers the
    // whole way from 0, so its overshoot reaches 1.08 and is plain to see.
    AddTweener(object, player, AnimType::Pressed, {ScaleTo(rect, 1.0f, 0.92f, 0.08f, EaseOut())});
    AddTweener(object, player, AnimType::Normal, {ScaleTo(rect, 0.92f, 1.0f, 0.3f, BackOut(1.05f))});
    AddTweener(object, player, AnimType::Show, {ScaleTo(rect, 0.0f, 1.0f, 0.35f, BackOut())});
    AddTweener(object, player, AnimType::Hide, {ScaleTo(rect, 1.0f, 0.0f, 0.2f, EaseIn())});
    // One player listens to both events: state changes bring Pressed and Normal, showing and
    // hiding brings Show and Hide. Dropping either line leaves that pair of animations silent.
    button.ChangeButtonStateEvent().AddListener(player);
    button.ShowHideEvent().AddListener(player);
    return button;
}

// A round icon button: a tinted base with a white icon on it.
ButtonController& IconButton(RectTransform& parent, const char* name, SpriteId icon, glm::vec2 position,
                             glm::vec2 anchor, const glm::vec4& top, const glm::vec4& bottom,
                             float size = 124, DemoUiPanel* panel = nullptr) {
    auto& rect = Box(name, parent, glm::vec2(size), position, anchor);
    auto& button = PressableButton(rect, SpriteId::IconButton, static_cast<int>(size), top, bottom, panel);
    // The child's name matters: BuildScreen finds the gear through "Icon" to spin it. Icon size
    // and lift follow the button's size, so at 124 the icon is 69.44 units across, drawn from a
    // 69-pixel sprite, and sits 3.72 units above the centre.
    auto& glyph = Box("Icon", rect, glm::vec2(size * 0.56f), {0, size * 0.03f});
    Picture(glyph, icon, static_cast<int>(size * 0.56f), kWhite).SetRaycastTarget(false);
    return button;
}

// An on/off switch: a pill track, a mint fill shown while on, and a knob that slides across.
Toggle& Switch(DemoUiPanel& panel, RectTransform& parent, glm::vec2 position, bool on, const char* what) {
    // The track is the only part of the switch that takes touches; the fill, shadow and knob on it
    // all turn theirs off. With the knob 70 wide and its centre 44 from the middle, its edge lies
    // at 79 of the track's 85, leaving a 6-unit rim.
    auto& track = Box("Switch", parent, {170, 92}, position);
    Picture(track, SpriteId::Pill, 92, {0.86f, 0.83f, 0.93f, 1.0f});
    auto& fill = Stretched("On", track);
    Image& onFill = Picture(fill, SpriteId::Pill, 92, kMint);
    onFill.SetRaycastTarget(false);
    // Slightly larger than the knob and 4 units lower, so a soft rim shows beneath it. It starts
    // at the same end as the knob and is moved with it by the listener below.
    auto& shade = Box("Knob Shadow", track, {74, 74}, {on ? 44.0f : -44.0f, -4});
    Picture(shade, SpriteId::Circle, 74, {0.25f, 0.2f, 0.35f, 0.18f}).SetRaycastTarget(false);
    auto& knob = Box("Knob", track, {70, 70}, {on ? 44.0f : -44.0f, 0});
    Picture(knob, SpriteId::Circle, 70, kWhite).SetRaycastTarget(false);

    auto& toggle = track.GetGameObject().AddComponent<Toggle>();
    ColorBlock colors;
    colors.disabled = kWhite;
    toggle.SetColors(colors);
    // Handing the fill to the toggle as its checkmark makes it visible only while the switch is
    // on.
    toggle.SetCheckmark(&onFill);
    // The state is set without notifying and before the listener is attached, so building a switch
    // logs nothing and slides nothing. This is why the knob and its shadow are already placed by
    // `on` above.
    toggle.SetIsOnWithoutNotify(on);
    Handle<RectTransform> knobHandle(knob), shadeHandle(shade);
    // A copy of the name, so the listener does not depend on how long the caller's pointer stays
    // valid.
    const std::string name = what;
    // The subscription is handed to the panel because it must outlive this function; dropped here,
    // the switch would stop moving its knob.
    panel.Hold(toggle.onValueChanged.Subscribe([knobHandle, shadeHandle, name](bool isOn) {
        Log::Info("Demo UI: " + name + (isOn ? " on" : " off"));
        if (RectTransform* k = knobHandle.Get()) DemoUiPanel::MoveKnob(*k, isOn);
        if (RectTransform* s = shadeHandle.Get()) DemoUiPanel::MoveKnob(*s, isOn);
    }));
    return toggle;
}

SafeAreaSimulator::Insets DefaultInsets(const Screen& screen) {
    // Scaled from the 540x960 screenshot to the screen's height.
    const float k = screen.Size().y / 960.0f;
    // The order is left, bottom, right, top. On a screen 1920 pixels high k is 2, so the home bar
    // takes 68 pixels and the notch 128.
    return {kDefaultInsets.left * k, kDefaultInsets.bottom * k, kDefaultInsets.right * k,
            kDefaultInsets.top * k};
}

// ---- The host screen: the backdrop and top bar the panel comes up over ---------------------

void BuildScreen() {
    Runtime& rt = Runtime::Current();
    Screen& screen = rt.Module<Screen>();
    const Screen::Rect safe = screen.SafeArea();
    // A safe area equal to the whole screen means that no insets were given, and only then are the
    // default ones simulated. Insets from a real device or a setting stay as they are.
    if (safe.x == 0 && safe.y == 0 && safe.width == screen.Size().x && safe.height == screen.Size().y) {
        SafeAreaSimulator::Apply(screen, DefaultInsets(screen));
    }

    auto& camera = rt.CreateGameObject("Main Camera").AddComponent<Camera>();
    camera.SetBackgroundColor(kCream);

    auto& canvasObject = rt.CreateGameObject("Screen Canvas");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    canvas.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas.SetRenderCamera(&camera);
    // Halfway between fitting the width and fitting the height. The panel's canvas uses the same
    // value, so a unit has the same size on both.
    canvas.SetMatchWidthOrHeight(0.5f);
    RectTransform& root = canvas.GetRectTransform();

    // Placed under the root and not under the safe area, so the backdrop also fills the strips
    // behind the notch and the home bar.
    auto& background = Stretched("Background", root);
    background.GetGameObject().AddComponent<Image>().SetRaycastTarget(false);
    // The backdrop drifts slowly between two pastel skies.
    background.GetGameObject().AddComponent<UIGradient>().SetColors(
        {UIGradient::Entry{kSky, kCream, 0.0f}, UIGradient::Entry{kLilac, {0.88f, 0.97f, 0.92f, 1}, 20.0f}},
        6.0f);
    // Soft light blobs, so the backdrop is not a flat fill.
    struct Blob {
        glm::vec2 position;
        float size;
        glm::vec4 color;
    };
    for (const Blob& b :
         {Blob{{-360, 640}, 760, {1, 1, 1, 0.5f}}, Blob{{430, -420}, 900, {0.8f, 1, 0.9f, 0.55f}},
          Blob{{-420, -760}, 620, {0.93f, 0.88f, 1, 0.6f}}}) {
        auto& glow = Box("Glow", background, glm::vec2(b.size), b.position);
        Picture(glow, SpriteId::Glow, 256, b.color).SetRaycastTarget(false);
    }
    auto& safeRect = Stretched("Safe Area", root);
    safeRect.GetGameObject().AddComponent<Quillmont::Core::Ui::SafeArea>();

    auto& bar = RectTransform::Create("Top Bar", safeRect);
    // Anchored along the whole top edge with its pivot on top, so a width delta of 0 means full
    // width. It starts with its bottom edge 220 - 150 = 70 units above the safe area and drops
    // until its top is 20 units below that edge.
    bar.SetAnchors({0, 1}, {1, 1});
    bar.SetPivot({0.5f, 1});
    bar.SetSizeDelta({0, 150});
    bar.SetAnchoredPosition({0, 220});
    Tweens::AnchoredPositionY(bar, -20, 0.45f).SetEase(Ease::OutBack).SetDelay(0.1f);

    // Positions are to the centre of a box: 190 - 150 leaves a 40-unit margin on the left, and the
    // settings button's 102 - 62 leaves the same 40 on the right.
    auto& level = Box("Level", bar, {300, 104}, {190, 0}, {0, 0.5f});
    Picture(level, SpriteId::Pill, 104, {1, 1, 1, 0.92f}).SetRaycastTarget(false);
    Label(Stretched("Label", level), u8"关卡 12", 50, kPlum, true);

    auto& gems = Box("Gems", bar, {300, 104}, {-330, 0}, {1, 0.5f});
    Picture(gems, SpriteId::Pill, 104, {1, 1, 1, 0.92f}).SetRaycastTarget(false);
    auto& gem = Box("Gem", gems, {120, 120}, {-130, 4});
    Picture(gem, SpriteId::GemGold, 120, kWhite).SetRaycastTarget(false);
    // BuildPanel looks this object up by its name to hand its Text to the panel, so the name must
    // stay the same in both places and unique in the scene.
    auto& count = Box("Gem Count", gems, {190, 104}, {38, 0});
    Label(count, u8"1,280", 50, kPlum, true);

    auto& settings =
        IconButton(bar, "Settings", SpriteId::Gear, {-102, 0}, {1, 0.5f}, kLilac, {0.64f, 0.56f, 0.94f, 1});
    // Relies on IconButton naming its glyph "Icon"; the result of the lookup is dereferenced
    // directly, so a renamed child would fail here while the screen is being built.
    Handle<RectTransform> gear(
        *settings.GetTransform().Find("Icon")->GetGameObject().GetComponent<RectTransform>());
    settings.SetButtonLogic([gear] {
        Log::Info("Demo UI: settings");
        if (RectTransform* g = gear.Get()) {
            // Back to upright first, so that each tap turns the gear by the full 120 degrees.
            // Otherwise a second tap would start where the first one ended and have nowhere to
            // turn.
            g->GetTransform().SetLocalEulerAngles({0, 0, 0});
            Tweens::LocalRotation(g->GetTransform(), glm::vec3(0, 0, -120), 0.5f).SetEase(Ease::OutBack);
        }
    });

    // The call to play, breathing gently under whatever panel is up.
    auto& start = RectTransform::Create("Tap To Start", safeRect);
    start.SetPointAnchored({0.5f, 0}, {600, 110}, {0, 90});
    // Label is asked for a shadow and gives its dark one; the call after it replaces that with a
    // light one, which suits dark text on the pastel backdrop.
    Label(start, u8"点击开始", 60, kPlum, true).SetShadow({1, 1, 1, 0.6f}, {0, -3});
    // Endless back and forth: 0.9 s up to 1.08 and 0.9 s back, so one breath takes 1.8 s.
    Tweens::LocalScale(start.GetTransform(), 1.08f, 0.9f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);

    // Light from the upper left, so the flying crystal's facets show.
    auto& lightObject = rt.CreateGameObject("Light");
    // The direction points right, down and into the scene, which puts the light at the upper left
    // in front. It is normalised because quatLookAtLH expects a unit vector.
    lightObject.GetTransform().SetLocalRotation(
        glm::quatLookAtLH(glm::normalize(glm::vec3(0.45f, -0.6f, 1.0f)), glm::vec3(0.0f, 1.0f, 0.0f)));
    auto& light = lightObject.AddComponent<Light>();
    light.SetIntensity(1.0f);
    light.SetAmbientColor({0.3f, 0.28f, 0.34f});

    // A crystal off the table into the counter, over everything on screen, again and again.
    const glm::vec2 half = canvas.Size() * 0.5f;
    // The flight starts 300 units right of the canvas centre and 250 above its bottom edge; on a
    // canvas 1920 units high that is y = -960 + 250 = -710. The panel does not exist yet, so
    // BuildPanel gives it to the flight later.
    rt.CreateGameObject("Gem Flight")
        .AddComponent<DemoGemFlight>()
        .Setup(canvas, camera, gem, {300, -half.y + 250});

    auto& services = rt.Module<ServiceContainer>();
    // A UiManager that is already bound is kept. All bindings have to be in place before Build,
    // and Build has to come before the Resolve below.
    if (!services.IsBound<Quillmont::Core::Ui::UiManager>())
        Quillmont::Core::Ui::UiInstaller::InstallBindings(services);
    Quillmont::Core::CoreInstaller::InstallBindings(services);
    PlatformInstaller::InstallBindings(services);
    services.Build();
    // The publisher overlay, whose toast tells of an advert that failed or was not ready.
    OrvOverlayBuilder::Instantiate(rt);
    // Left until last, because the panel's builder searches for the gem counter and the flight
    // made above.
    services.Resolve<Quillmont::Core::Ui::UiManager>()->ShowUiPanel(DemoUiScene::kPanelName, false);
}

// ---- The panel ------------------------------------------------------------------------------

void BuildPanel() {
    Runtime& rt = Runtime::Current();
    auto& rootObject = rt.CreateGameObject(DemoUiScene::kPanelName);
    auto& canvas = rootObject.AddComponent<Canvas>();
    canvas.SetSortingOrder(10);  // over the screen it comes up on
    canvas.SetMatchWidthOrHeight(0.5f);
    RectTransform& root = canvas.GetRectTransform();
    auto& panel = rootObject.AddComponent<DemoUiPanel>();
    panel.SetNotDeInitAsync(true);  // shown again and again by the demo

    auto& content = Stretched("Content", root);
    // Only the content is switched off; the root, with the panel component and its player, stays
    // active so that it can be told to show. The panel gets the content through SetDummy.
    content.GetGameObject().SetActive(false);
    panel.SetDummy(&content.GetGameObject());

    auto& dim = Stretched("Dim", content);
    Image& dimImage = dim.GetGameObject().AddComponent<Image>();
    // Transparent at first, as the Show tween begins at alpha 0. The dim layer fills the whole
    // screen outside the safe area, and its raycast target is not turned off as it is for the
    // decorations.
    dimImage.SetColor({0.22f, 0.16f, 0.32f, 0.0f});

    auto& safe = Stretched("Safe Area", content);
    safe.GetGameObject().AddComponent<Quillmont::Core::Ui::SafeArea>();

    auto& window = Box("Window", safe, {920, 1180}, {0, kWindowAwayY});
    Picture(window, SpriteId::Panel, 192, kPaper);
    // The fades in Show and Hide work on this group, so the window must have one.
    window.GetGameObject().AddComponent<CanvasGroup>();

    // Title ribbon across the top edge.
    auto& ribbon = Box("Ribbon", window, {640, 150}, {0, 0}, {0.5f, 1});
    Picture(ribbon, SpriteId::Button, 150, kWhite).SetRaycastTarget(false);
    Gradient(ribbon, kRoseTop, kRoseBottom, &panel);
    Label(Box("Title", ribbon, {600, 130}, {0, 8}), u8"金币不足", 70, kWhite, true, true);

    // Its centre is 40 units inside the right edge and its half width is 50, so it sticks out of
    // the window by 10.
    auto& close = IconButton(window, "Close", SpriteId::Cross, {-40, -64}, {1, 1}, {1, 0.78f, 0.76f, 1},
                             {0.97f, 0.6f, 0.62f, 1}, 100, &panel);

    // The reward: a gold gem over a warm glow, with its amount on a badge.
    auto& glow = Box("Glow", window, {600, 600}, {0, 305});
    Picture(glow, SpriteId::Glow, 256, {1, 0.86f, 0.45f, 0.75f}).SetRaycastTarget(false);
    auto& gem = Box("Gem", window, {290, 290}, {0, 325});
    Picture(gem, SpriteId::GemGold, 290, kWhite).SetRaycastTarget(false);
    Sparkles(gem, 290.0f);
    auto& badge = Box("Badge", window, {150, 86}, {150, 203});
    Picture(badge, SpriteId::Pill, 86, kWhite).SetRaycastTarget(false);
    Gradient(badge, kOrangeTop, kOrangeBottom, &panel);
    // The amount is written here, on the advert button's label and as Claim(5) in both button
    // actions; a new reward has to change all of them.
    Label(Box("Amount", badge, {150, 86}, {0, 3}), u8"×5", 50, kWhite, true, true);

    auto& message = Box("Message", window, {780, 120}, {0, 118});
    Label(message, u8"看一段广告，免费领取宝石", 46, {0.5f, 0.43f, 0.6f, 1}, false);

    // Settings switches in a soft sunken card.
    auto& card = Box("Switches", window, {800, 132}, {0, -16});
    Picture(card, SpriteId::CellFrame, 132, {0.95f, 0.93f, 1, 1}).SetRaycastTarget(false);
    Label(Box("Sound", card, {140, 100}, {-300, 0}), u8"音效", 46, kPlum, true);
    Switch(panel, card, {-140, 0}, true, "sound");
    Label(Box("Vibration", card, {140, 100}, {100, 0}), u8"震动", 46, kPlum, true);
    Switch(panel, card, {260, 0}, false, "vibration");

    // The advert button: video camera and label, and a spinner while no advert is ready.
    auto& advertRect = Box("Advert", window, {720, 164}, {0, -190});
    auto& advert = PressableButton(advertRect, SpriteId::Button, 164, kVioletTop, kVioletBottom, &panel);
    advert.SetButtonType(ButtonController::ButtonType::Ads);
    auto& camera = Box("Camera", advertRect, {96, 96}, {-170, 8});
    Picture(camera, SpriteId::VideoCamera, 96, kWhite).SetRaycastTarget(false);
    // The spinner lies exactly where the camera does, since the two stand in for each other. It
    // starts inactive, and both are handed to the button, which swaps them with the advert's
    // state.
    auto& spinner = Box("Loading", advertRect, {84, 84}, {-170, 8});
    Picture(spinner, SpriteId::Spinner, 84, kWhite).SetRaycastTarget(false);
    spinner.GetGameObject().SetActive(false);
    advert.SetAdsIcon(&camera.GetGameObject());
    advert.SetAdsDownload(&spinner.GetGameObject());
    Label(Box("Label", advertRect, {420, 140}, {60, 8}), u8"看广告 ×5", 60, kWhite, true, true);
    // An advert that is ready pulses its camera gently to draw the eye.
    auto& advertPlayer = advertRect.GetGameObject().AddComponent<UiTweenerComponent>();
    AddTweener(advertRect.GetGameObject(), advertPlayer, AnimType::AdsAvailable,
               {ScaleTo(camera, 1.0f, 1.12f, 0.6f, AnimationCurve::EaseInOut(0, 0, 1, 1))
                    .SetNeedLoop(true)
                    .SetLoopTweenType(LoopType::Yoyo)});
    advert.ChangeAdsStateEvent().AddListener(advertPlayer);

    auto& claimRect = Box("Claim", window, {720, 164}, {0, -370});
    auto& claim = PressableButton(claimRect, SpriteId::Button, 164, kOrangeTop, kOrangeBottom, &panel);
    Label(Box("Label", claimRect, {600, 140}, {0, 8}), u8"领取", 66, kWhite, true, true);

    auto& noThanksRect = Box("No Thanks", window, {360, 90}, {0, -505});
    noThanksRect.GetGameObject().AddComponent<Image>().SetColor({1, 1, 1, 0});  // the touch area
    auto& noThanks = noThanksRect.GetGameObject().AddComponent<ButtonController>();
    // The image is fully transparent, so a colour tint on press would have nothing to show.
    noThanks.SetTransition(SelectableTransition::None);
    Label(Stretched("Label", noThanksRect), u8"不了，谢谢", 44, {0.6f, 0.55f, 0.68f, 1}, false);

    // The buttons' actions.
    Handle<DemoUiPanel> self(panel);
    claim.SetButtonLogic([self] {
        if (DemoUiPanel* p = self.Get()) p->Claim(5);
    });
    // The local ad layer's rewarded advert; the gems come only once it has been watched.
    auto reward = std::make_shared<RewardButtonController>();
    advert.SetButtonLogic(
        [self] {
            Log::Info("Demo UI: advert watched");
            if (DemoUiPanel* p = self.Get()) p->Claim(5);
        },
        reward, BriskoAdsType::RewardSettleDouble, reward);
    // Both ways out run the same action and give no gems.
    for (ButtonController* dismiss : {&close, &noThanks}) {
        dismiss->SetButtonLogic([self] {
            if (DemoUiPanel* p = self.Get()) p->Dismiss();
        });
    }
    // Both lookups are tested: with no host screen loaded the panel is still built, only without a
    // counter to write to.
    if (GameObject* counter = rt.Find("Gem Count")) {
        if (auto* label = counter->GetComponent<Text>()) panel.SetGemCounter(*label, kStartGems);
    }
    for (DemoGemFlight* flight : rt.FindObjectsOfType<DemoGemFlight>()) flight->SetPanel(panel);

    // Show: the window slides up with an overshoot and fades in over a dimming backdrop; hide runs
    // it back down.
    auto& player = rootObject.AddComponent<UiTweenerComponent>();
    // The three tweens run side by side: the window is fully opaque after 0.25 s and the backdrop
    // dimmed after 0.3 s, while the slide goes on to 0.55 s. The group tween also switches whether
    // the window can be interacted with, so its buttons do not react while it fades.
    AddTweener(rootObject, player, AnimType::Show,
               {UiAnimTweenObj()
                    .SetTweenAnimType(Kind::MoveToAnchoredPosition)
                    .SetRect(window)
                    .SetStartValue({0, kWindowAwayY, 0})
                    .SetEndValue({0, kWindowRestY, 0})
                    .SetTime(0.55f)
                    .SetAnimCurveType(BackOut()),
                UiAnimTweenObj()
                    .SetTweenAnimType(Kind::CanvasGroup)
                    .SetRect(window)
                    .SetStartAlpha(0)
                    .SetEndAlpha(1)
                    .SetChangeInteractable(true)
                    .SetTime(0.25f)
                    .SetAnimCurveType(EaseOut()),
                UiAnimTweenObj()
                    .SetTweenAnimType(Kind::Color)
                    .SetRect(dim)
                    .SetStartColor({0.22f, 0.16f, 0.32f, 0})
                    .SetEndColor({0.22f, 0.16f, 0.32f, 0.22f})
                    .SetTime(0.3f)
                    .SetAnimCurveType(EaseOut())});
    // The exact reverse of Show, each start value being the matching end value there; a value
    // changed on one side only would make the panel jump. All three take 0.35 s, so slide, fade
    // and dimming end together.
    AddTweener(rootObject, player, AnimType::Hide,
               {UiAnimTweenObj()
                    .SetTweenAnimType(Kind::MoveToAnchoredPosition)
                    .SetRect(window)
                    .SetStartValue({0, kWindowRestY, 0})
                    .SetEndValue({0, kWindowAwayY, 0})
                    .SetTime(0.35f)
                    .SetAnimCurveType(EaseIn()),
                UiAnimTweenObj()
                    .SetTweenAnimType(Kind::CanvasGroup)
                    .SetRect(window)
                    .SetStartAlpha(1)
                    .SetEndAlpha(0)
                    .SetChangeInteractable(true)
                    .SetTime(0.35f)
                    .SetAnimCurveType(EaseIn()),
                UiAnimTweenObj()
                    .SetTweenAnimType(Kind::Color)
                    .SetRect(dim)
                    .SetStartColor({0.22f, 0.16f, 0.32f, 0.22f})
                    .SetEndColor({0.22f, 0.16f, 0.32f, 0})
                    .SetTime(0.35f)});
    panel.ShowHideEvent().AddListener(player);
    panel.SetAdvertButton(advert);
}

}  // namespace

// Nothing is built here, only the two builders are stored under their names. Both must be
// registered before the host is loaded, because its builder asks for the panel by name.
void DemoUiScene::Register() {
    SceneManager::Register(kName, [](Scene&) { BuildScreen(); });
    SceneManager::Register(kPanelName, [](Scene&) { BuildPanel(); });
}
