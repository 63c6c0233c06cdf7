#pragma once

#include "engine/core/Component.h"

namespace Engine {
class JsonReader;
}

namespace Quillmont::Core::Ui {

// Fits its object's RectTransform to the part of the screen no notch or rounded corner covers,
// by setting the anchors. Each side's factor is the share of that side's unsafe inset to keep
// clear (0 ignores the inset). The fit is made when the component is enabled, not every frame.
class SafeArea final : public Engine::Component {
public:
    float LeftNotSafeAreaMultiplier() const { return m_leftNotSafeAreaMultiplier; }
    float RightNotSafeAreaMultiplier() const { return m_rightNotSafeAreaMultiplier; }
    float TopNotSafeAreaMultiplier() const { return m_topNotSafeAreaMultiplier; }
    float BottomNotSafeAreaMultiplier() const { return m_bottomNotSafeAreaMultiplier; }
    void SetLeftNotSafeAreaMultiplier(float value) { m_leftNotSafeAreaMultiplier = value; }
    void SetRightNotSafeAreaMultiplier(float value) { m_rightNotSafeAreaMultiplier = value; }
    void SetTopNotSafeAreaMultiplier(float value) { m_topNotSafeAreaMultiplier = value; }
    void SetBottomNotSafeAreaMultiplier(float value) { m_bottomNotSafeAreaMultiplier = value; }

    // Reads leftNotSafeAreaMultiplier, rightNotSafeAreaMultiplier, topNotSafeAreaMultiplier and
    // bottomNotSafeAreaMultiplier from a data template.
    void Read(Engine::JsonReader& reader);

protected:
    void OnEnabled() override;

private:
    void Fit();

    float m_leftNotSafeAreaMultiplier = 1;
    float m_rightNotSafeAreaMultiplier = 1;
    float m_topNotSafeAreaMultiplier = 1;
    float m_bottomNotSafeAreaMultiplier = 1;
};

}  // namespace Quillmont::Core::Ui
