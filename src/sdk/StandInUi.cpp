#include "sdk/StandInUi.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/SquashButton.h"
#include "ui/UiLayout.h"

Engine::RectTransform& StandInUi::OverlayCanvas(Engine::Runtime& runtime, std::string_view name,
                                                int sortingOrder) {
    Engine::GameObject& root = runtime.CreateGameObject(std::string(name));
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    canvas.SetReferenceResolution({1080.0f, 1920.0f});
    canvas.SetMatchWidthOrHeight(0.5f);
    // The canvas is kept across scene loads, so whoever opens it must also destroy it, as
    // OrvSdk::CloseRect does.
    runtime.DontDestroyOnLoad(root);
    return canvas.GetRectTransform();
}

Engine::RectTransform& StandInUi::Box(std::string_view name, Engine::RectTransform& parent, glm::vec2 size,
                                      glm::vec2 position, glm::vec2 anchor) {
    // A string_view need not end in a null character; the temporary string adds one and lives
    // until the call returns.
    return Quillmont::Core::Ui::UiLayout::Box(std::string(name).c_str(), parent, size, position, anchor);
}

Engine::RectTransform& StandInUi::Stretched(std::string_view name, Engine::RectTransform& parent) {
    return Quillmont::Core::Ui::UiLayout::Stretched(std::string(name).c_str(), parent);
}

Engine::Image& StandInUi::Picture(Engine::RectTransform& rect, Engine::SpriteId id, int px,
                                  const glm::vec4& color) {
    Engine::Image& image = Quillmont::Core::Ui::UiLayout::Picture(rect, id, px, color);
    image.SetRaycastTarget(false);
    return image;
}

Engine::Text& StandInUi::Label(Engine::RectTransform& rect, std::u8string_view text, float size,
                               const glm::vec4& color, bool bold) {
    return Quillmont::Core::Ui::UiLayout::Label(rect, text, size, color, bold);
}

SquashButton& StandInUi::PillButton(Engine::RectTransform& rect, std::u8string_view text,
                                    const glm::vec4& color, float fontSize) {
    // The background has to take touches again, as Picture switches them off. The label lies on a
    // child that fills the button.
    Picture(rect, Engine::SpriteId::Button, static_cast<int>(rect.SizeDelta().y), color)
        .SetRaycastTarget(true);
    Label(Stretched("Label", rect), text, fontSize, kWhite, true)
        .SetShadow({0.3f, 0.15f, 0.2f, 0.3f}, {0, -3});
    return rect.GetGameObject().AddComponent<SquashButton>();
}

SquashButton& StandInUi::CloseButton(Engine::RectTransform& rect, const glm::vec4& color) {
    const int px = static_cast<int>(rect.SizeDelta().y);
    Picture(rect, Engine::SpriteId::IconButton, px, color).SetRaycastTarget(true);
    // The cross takes half the button's size: on a 100 by 100 button it is 50 by 50, shifted by 3
    // units. It takes no touches itself, which leaves them to the background.
    Picture(Box("Cross", rect, rect.SizeDelta() * 0.5f, {0, px * 0.03f}), Engine::SpriteId::Cross, px / 2,
            kWhite);
    return rect.GetGameObject().AddComponent<SquashButton>();
}
