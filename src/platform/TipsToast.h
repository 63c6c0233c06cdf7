#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Runtime;
class Text;
}  // namespace Engine

// The short text toast of the publisher overlay ("广告加载失败", "广告未加载"): a dark pill low on
// the screen, over everything. Show() makes it fully visible with the new text and it hides 2 s
// (game time) after the latest Show; a Show while one is up replaces the text and restarts the two
// seconds. It lives across scene loads.
class TipsToast final : public Engine::Component {
public:
    static constexpr float kShowSeconds = 2.0f;

    // A toast on an overlay canvas of its own.
    static Engine::GameObject& Build(Engine::Runtime& runtime);

    void Show(const std::string& tip);

    bool IsShown() const;
    std::string Text() const;
    float ShownSeconds() const { return m_curTipsShowTimes; }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void Hide();

    Engine::Handle<Engine::CanvasGroup> m_cgTips;
    Engine::Handle<Engine::Text> m_txtTips;
    Engine::Handle<Engine::Transform> m_pill;
    // Seconds the toast has been fully visible since the latest Show.
    float m_curTipsShowTimes = 0;
};
