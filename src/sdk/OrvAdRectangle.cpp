/*
 * Builds an advert that does not fill the screen as a canvas of its own, holding a framed picture
 * and two text labels: the kind of advert and the raw placement name. Open does the work in one
 * pass: it places the frame, derives the text size from it, then starts the spring-in tween. The
 * component sits on the canvas root and keeps only the placement name, so destroying its game
 * object takes the whole advert down.
 */
#include "sdk/OrvAdRectangle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/StandInUi.h"

namespace {

using UI = StandInUi;

// Copies the bytes unchanged, so the text must already be UTF-8.
std::u8string Utf8(const std::string& text) {
    return std::u8string(text.begin(), text.end());
}

// What the rectangle says it stands for.
std::u8string Title(const std::string& place) {
    if (place == "banner") return u8"横幅广告";
    if (place == "mini_video") return u8"小视频广告";
    if (place == "load_msg") return u8"原生广告";
    return u8"广告";
}

}  // namespace

OrvAdRectangle& OrvAdRectangle::Open(Engine::Runtime& runtime, const std::string& place,
                                     std::optional<Engine::Screen::Rect> rect) {
    // Under the rewarded and interstitial adverts, over the game.
    Engine::RectTransform& root = UI::OverlayCanvas(runtime, "Orv " + place, UI::kSortingOrder - 1);
    auto& self = root.GetGameObject().AddComponent<OrvAdRectangle>();
    self.m_place = place;

    auto& frame = Engine::RectTransform::Create("Advert", root);
    if (rect) {
        // Dividing by the scale factor turns screen pixels into canvas units: at a factor of 0.5,
        // a rectangle 300 pixels wide becomes 600 units. The lower bound keeps a factor of 0 from
        // dividing by zero.
        const float scale =
            std::max(1e-3f, root.GetGameObject().GetComponent<Engine::Canvas>()->ScaleFactor());
        // Centred, so that it springs in about its middle.
        frame.SetAnchors({0, 0}, {0, 0});
        frame.SetPivot({0.5f, 0.5f});
        frame.SetAnchoredPosition(
            {(rect->x + rect->width / 2) / scale, (rect->y + rect->height / 2) / scale});
        frame.SetSizeDelta({rect->width / scale, rect->height / scale});
    } else {
        frame.SetAnchors({0, 0}, {1, 0});
        frame.SetPivot({0.5f, 0});
        frame.SetAnchoredPosition({0, 0});
        frame.SetSizeDelta({0, kBannerHeight});
    }
    // The floor of 60 affects only the picture's size argument and the text; the frame keeps the
    // size it was given.
    const float height = std::max(60.0f, rect ? frame.SizeDelta().y : kBannerHeight);
    UI::Picture(frame, Engine::SpriteId::CellFrame, static_cast<int>(std::min(height, 160.0f)),
                {0.93f, 0.9f, 1.0f, 0.96f});
    // The title stays on one line in a narrow rectangle.
    const float width = rect ? frame.SizeDelta().x : 1080.0f;
    // The tighter of height and width decides: the banner strip gives min(35.2, 172.8) = 35.2,
    // while a 200 by 400 rectangle gives min(88, 32) = 32.
    const float fontSize = std::clamp(std::min(height * 0.22f, width * 0.16f), 26.0f, 56.0f);
    auto& label = UI::Stretched("Label", frame);
    label.SetStretched({0, height * 0.12f}, {0, 0});
    UI::Label(label, Title(place), fontSize, UI::kPlum, true);
    auto& placeLabel = UI::Stretched("Place", frame);
    placeLabel.SetStretched({0, 0}, {0, -height * 0.5f});
    UI::Label(placeLabel, Utf8(place), fontSize * 0.6f, {0.6f, 0.55f, 0.68f, 1.0f}, false);

    frame.GetTransform().SetLocalScale(glm::vec3(0.85f));
    Engine::Tweens::LocalScale(frame.GetTransform(), 1.0f, 0.35f)
        .SetEase(Engine::Ease::OutBack)
        .SetUnscaled();
    return self;
}
