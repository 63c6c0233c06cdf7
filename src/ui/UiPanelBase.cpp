/*
 * Shows and hides a panel by switching its content root and sending Show or Hide through one event
 * to the attached players. The root is active before the show players start, and goes inactive
 * only once the hide has ended, so both animations run on visible content.
 */
#include "ui/UiPanelBase.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "ui/UiAnimEventHandler.h"

namespace Quillmont::Core::Ui {

void UiPanelBase::Init() {
    if (auto* canvas = GetComponent<Engine::Canvas>()) canvas->SetRenderCamera(Engine::Camera::Main());
}

void UiPanelBase::Show() {
    if (Engine::GameObject* dummy = m_dummy.Get()) dummy->SetActive(true);
    UiAnimEventHandler::Invoke(m_showHide, AnimType::Show, {});
}

void UiPanelBase::Hide(HideCompleted onCompleted) {
    UiAnimEventHandler::Invoke(
        m_showHide, AnimType::Hide,
        [self = Engine::Handle<UiPanelBase>(*this), onCompleted = std::move(onCompleted)] {
            // The panel may have gone with its scene while its players ran.
            UiPanelBase* panel = self.Get();
            // Without the panel nobody is told either, since the callback takes it by reference.
            if (!panel) return;
            if (Engine::GameObject* dummy = panel->m_dummy.Get()) dummy->SetActive(false);
            // Comes last because UiManager's callback may start unloading the panel's scene.
            if (onCompleted) onCompleted(*panel);
        });
}

const std::string& UiPanelBase::Scene() const {
    return GetGameObject().GetScene().Name();
}

void UiPanelBase::SetDummy(Engine::GameObject* dummy) {
    m_dummy = dummy ? Engine::Handle<Engine::GameObject>(*dummy) : Engine::Handle<Engine::GameObject>();
}

}  // namespace Quillmont::Core::Ui
