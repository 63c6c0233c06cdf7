/*
 * Creates the objects of a screen in two steps: Box or Stretched makes a child rect under a
 * parent, then Picture or Label adds the component that draws on that rect's object. Results come
 * back as references, so the caller can go on adjusting them.
 */
#include "ui/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quillmont::Core::Ui {

Engine::RectTransform& UiLayout::Box(const char* name, Engine::RectTransform& parent, glm::vec2 size,
                                     glm::vec2 position, glm::vec2 anchor) {
    auto& rect = Engine::RectTransform::Create(name, parent);
    // SetPointAnchored takes the anchor first, while Box takes it last; all three are glm::vec2,
    // so a mix-up would still compile.
    rect.SetPointAnchored(anchor, size, position);
    return rect;
}

Engine::RectTransform& UiLayout::Stretched(const char* name, Engine::RectTransform& parent) {
    auto& rect = Engine::RectTransform::Create(name, parent);
    rect.SetStretched();
    return rect;
}

Engine::Image& UiLayout::Picture(Engine::RectTransform& rect, Engine::SpriteId id, int px,
                                 const glm::vec4& color) {
    const Engine::SpriteInfo info = Engine::SpriteFactory::Shared().Get(id, px);
    auto& image = rect.GetGameObject().AddComponent<Engine::Image>();
    // The border comes from the factory along with the texture and marks the corners that sliced
    // drawing keeps unstretched.
    image.SetSprite(Engine::Sprite(info.texture, glm::vec4(0.0f), info.border));
    if (Engine::SpriteFactory::IsSliced(id)) image.SetType(Engine::Image::Type::Sliced);
    image.SetColor(color);
    return image;
}

Engine::Text& UiLayout::Label(Engine::RectTransform& rect, std::u8string_view text, float size,
                              const glm::vec4& color, bool bold, bool shadow) {
    auto& label = rect.GetGameObject().AddComponent<Engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetBold(bold);
    label.SetRaycastTarget(false);
    if (shadow) label.SetShadow(kTextShadow, {0.0f, -4.0f});
    return label;
}

}  // namespace Quillmont::Core::Ui
