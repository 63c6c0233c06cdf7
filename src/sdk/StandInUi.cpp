#include "sdk/StandInUi.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/SquashButton.h"

Engine::RectTransform& StandInUi::OverlayCanvas(Engine::Runtime& runtime, std::string_view name,
                                                int sortingOrder) {
    Engine::GameObject& root = runtime.CreateGameObject(std::string(name));
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    canvas.SetReferenceResolution({1080.0f, 1920.0f});
    canvas.SetMatchWidthOrHeight(0.5f);
    runtime.DontDestroyOnLoad(root);
    return canvas.GetRectTransform();
}

Engine::RectTransform& StandInUi::Box(std::string_view name, Engine::RectTransform& parent, glm::vec2 size,
                                      glm::vec2 position, glm::vec2 anchor) {
    auto& rect = Engine::RectTransform::Create(std::string(name), parent);
    rect.SetPointAnchored(anchor, size, position);
    return rect;
}

Engine::RectTransform& StandInUi::Stretched(std::string_view name, Engine::RectTransform& parent) {
    auto& rect = Engine::RectTransform::Create(std::string(name), parent);
    rect.SetStretched();
    return rect;
}

Engine::Image& StandInUi::Picture(Engine::RectTransform& rect, Engine::SpriteId id, int px,
                                  const glm::vec4& color) {
    const Engine::SpriteInfo info = Engine::SpriteFactory::Shared().Get(id, px);
    auto& image = rect.GetGameObject().AddComponent<Engine::Image>();
    image.SetSprite(Engine::Sprite(info.texture, glm::vec4(0.0f), info.border));
    if (Engine::SpriteFactory::IsSliced(id)) image.SetType(Engine::Image::Type::Sliced);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

Engine::Text& StandInUi::Label(Engine::RectTransform& rect, std::u8string_view text, float size,
                               const glm::vec4& color, bool bold) {
    auto& label = rect.GetGameObject().AddComponent<Engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetBold(bold);
    label.SetRaycastTarget(false);
    return label;
}

SquashButton& StandInUi::PillButton(Engine::RectTransform& rect, std::u8string_view text,
                                    const glm::vec4& color, float fontSize) {
    Picture(rect, Engine::SpriteId::Button, static_cast<int>(rect.SizeDelta().y), color)
        .SetRaycastTarget(true);
    Label(Stretched("Label", rect), text, fontSize, kWhite, true)
        .SetShadow({0.3f, 0.15f, 0.2f, 0.3f}, {0, -3});
    return rect.GetGameObject().AddComponent<SquashButton>();
}

SquashButton& StandInUi::CloseButton(Engine::RectTransform& rect, const glm::vec4& color) {
    const int px = static_cast<int>(rect.SizeDelta().y);
    Picture(rect, Engine::SpriteId::IconButton, px, color).SetRaycastTarget(true);
    Picture(Box("Cross", rect, rect.SizeDelta() * 0.5f, {0, px * 0.03f}), Engine::SpriteId::Cross, px / 2,
            kWhite);
    return rect.GetGameObject().AddComponent<SquashButton>();
}
