/*
 * Keeps a hand and its marks over a world-space gesture by projecting that gesture to the screen
 * late in the frame. Read stores paths and OnCreated turns them into handles. From then on
 * OnLateFrame asks the source for a gesture, works out the pointer and target points, updates the
 * fade and moves the objects through PlaceAt. Animation clips write travel and alpha through the
 * registered bindings, and m_visibility holds the separate fade that is multiplied in.
 */
#include "gameplay/tutorial/TutorialHint.h"

#include <algorithm>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/Animator.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentTypes.h"

namespace Tutorial {

void TutorialHint::RegisterBindings() {
    static const bool once = [] {
        // A name's place in the list is the component number both callbacks receive: travel is 0
        // and alpha is 1. Reordering the names alone would swap the two values.
        Engine::AnimationBindings::Register(
            "tutorialHint", {"travel", "alpha"},
            [](Engine::GameObject& object, float value, int component) {
                if (auto* hint = object.GetComponent<TutorialHint>())
                    (component == 0 ? hint->travel : hint->alpha) = value;
            },
            [](Engine::GameObject& object, int component) -> std::optional<float> {
                auto* hint = object.GetComponent<TutorialHint>();
                if (!hint) return std::nullopt;
                return component == 0 ? hint->travel : hint->alpha;
            });
        return true;
    }();
    (void)once;
}

// Clamps the clip's value before applying the fade, so a curve that overshoots stays in range. An
// alpha of 0.8 halfway through a fade gives 0.4.
float TutorialHint::ShownAlpha() const {
    return std::clamp(alpha, 0.0f, 1.0f) * m_visibility;
}

void TutorialHint::Read(Engine::JsonReader& reader) {
    m_handPath = reader.Get("hand", m_handPath);
    m_atPointPaths.clear();
    m_atTargetPaths.clear();
    if (auto list = reader.Optional("atPoint"))
        for (Engine::JsonReader path : list->Array()) m_atPointPaths.push_back(path.String());
    if (auto list = reader.Optional("atTarget"))
        for (Engine::JsonReader path : list->Array()) m_atTargetPaths.push_back(path.String());
}

void TutorialHint::OnCreated() {
    auto find = [this](const std::string& path, const char* field) {
        Engine::Transform* found = Engine::UiComponentTypes::FindRelative(GetTransform(), path);
        // PlaceAt needs a RectTransform to find the parent rectangle, so other objects are refused
        // here. The empty handle is then passed over in OnLateFrame.
        if (!found || !found->GetGameObject().GetComponent<Engine::RectTransform>()) {
            Engine::Log::Error(GetGameObject().Name() + ": " + field + " \"" + path +
                               "\" leads to no UI object");
            return Engine::Handle<Engine::Transform>();
        }
        return Engine::Handle<Engine::Transform>(found);
    };
    if (!m_handPath.empty()) m_hand = find(m_handPath, "hand");
    for (const std::string& path : m_atPointPaths) m_atPoint.push_back(find(path, "atPoint"));
    for (const std::string& path : m_atTargetPaths) m_atTarget.push_back(find(path, "atTarget"));
    m_group = Engine::Handle<Engine::CanvasGroup>(GetComponent<Engine::CanvasGroup>());
    m_animator = Engine::Handle<Engine::Animator>(GetComponent<Engine::Animator>());
    // Hides the hint until OnLateFrame has worked out its first alpha.
    if (Engine::CanvasGroup* group = m_group.Get()) group->SetAlpha(0.0f);
}

Engine::Camera* TutorialHint::MainCamera() {
    // Looked up again whenever the handle is empty. While there is no camera, OnLateFrame behaves
    // as if the source had no gesture.
    if (!m_camera) m_camera = Engine::Handle<Engine::Camera>(Engine::Camera::Main());
    return m_camera.Get();
}

// Leaves the object where it is when it has no parent rectangle or the point cannot be converted.
// Its local z is kept.
void TutorialHint::PlaceAt(Engine::Transform& object, const glm::vec2& screen) {
    auto* rect = object.GetGameObject().GetComponent<Engine::RectTransform>();
    Engine::RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    glm::vec2 local;
    if (!parent || !parent->ScreenPointToLocalPoint(screen, local)) return;
    const glm::vec3& p = object.LocalPosition();
    object.SetLocalPosition({local, p.z});
}

void TutorialHint::OnLateFrame() {
    // Both points are cleared here and set together below, so testing m_pointer is enough before
    // reading m_target.
    m_pointer.reset();
    m_target.reset();
    std::optional<Gesture> gesture = m_source ? m_source() : std::nullopt;
    Engine::Camera* camera = MainCamera();
    if (gesture && camera) {
        const glm::vec3 from = camera->WorldToScreenPoint(gesture->from);
        const glm::vec3 to = camera->WorldToScreenPoint(gesture->to);
        // Both ends must have positive depth; otherwise the whole gesture counts as absent.
        if (from.z > 0.0f && to.z > 0.0f) {
            m_target = glm::vec2(to);
            // With the ends at x 100 and 300, a travel of 0.25 puts the pointer at 150.
            m_pointer = glm::mix(glm::vec2(from), glm::vec2(to), std::clamp(travel, 0.0f, 1.0f));
        }
    }
    // Held where it is until there is something to point at: the hint starts from its beginning
    // once the piece has grown in.
    if (Engine::Animator* animator = m_animator.Get()) animator->SetSpeed(m_pointer ? 1.0f : 0.0f);
    // A held pointer affects only the fade: the animator keeps running and the objects keep
    // following the gesture.
    const bool show = m_pointer && !Engine::Input::Get().PointerHeld();
    // A frame of 0.03 s gives a step of 0.2, so a full fade takes five such frames.
    const float step = Engine::Time::DeltaTime() / kFadeSeconds;
    m_visibility = std::clamp(m_visibility + (show ? step : -step), 0.0f, 1.0f);
    if (Engine::CanvasGroup* group = m_group.Get()) group->SetAlpha(ShownAlpha());
    // The alpha has already been applied, so a hint that loses its gesture fades out at its last
    // place.
    if (!m_pointer) return;
    if (Engine::Transform* hand = m_hand.Get()) PlaceAt(*hand, *m_pointer);
    for (const Engine::Handle<Engine::Transform>& mark : m_atPoint)
        if (Engine::Transform* t = mark.Get()) PlaceAt(*t, *m_pointer);
    for (const Engine::Handle<Engine::Transform>& mark : m_atTarget)
        if (Engine::Transform* t = mark.Get()) PlaceAt(*t, *m_target);
}

}  // namespace Tutorial
