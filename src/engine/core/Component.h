#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;
class Runtime;

// Behaviour attached to a game object. The runtime calls the step hooks below:
//   OnCreated           once, when the object is first active in the hierarchy (synchronously, inside
//                       instancing or scene load when the template is active)
//   OnEnabled           each time the component becomes enabled while its object is active
//   OnBeforeFirstFrame  once, before the first OnFrame, only while active and enabled
//   OnFrame             every frame, while active and enabled
//   OnPhysicsStep       every fixed 50 Hz step, while active and enabled
//   OnLateFrame         every frame after tweens, while active and enabled
//   OnDisabled          when disabled or deactivated; always before OnDestroyed
//   OnDestroyed         at the end of the frame in which it was destroyed (only if OnCreated ran)
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;
    Runtime& GetRuntime() const;
    const std::string& Name() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Bumped whenever this component's object leaves the active hierarchy; work started by the
    // component (routines) remembers the value and dies when it changes.
    std::uint64_t ActivationEpoch() const;

    // The per-frame steps a component type may override, as bits: the runtime walks each step's
    // list of only the components whose type overrides it.
    enum Step : std::uint8_t { kFrameStep = 1, kLateFrameStep = 2, kPhysicsStep = 4, kAllSteps = 7 };
    // The steps T overrides, found at compile time. A step counts as not overridden only when T's
    // name for it is plainly the empty one declared here; an override this class cannot see (a
    // private one) counts as overridden, so nothing that may do work is ever left out.
    template <class T>
    static constexpr std::uint8_t StepsOf();

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnBeforeFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnLateFrame() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

private:
    friend class Runtime;
    friend class GameObject;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_enabledDelivered = false;
    bool m_started = false;
    bool m_startPending = false;
    int m_executionOrder = 0;
    std::uint64_t m_sequence = 0;
    std::uint8_t m_steps = kAllSteps;  // set from StepsOf when added
};

template <class T>
constexpr std::uint8_t Component::StepsOf() {
    using Empty = void (Component::*)();
    std::uint8_t steps = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnFrame), Empty>; }) steps |= kFrameStep;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnLateFrame), Empty>; })
        steps |= kLateFrameStep;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnPhysicsStep), Empty>; })
        steps |= kPhysicsStep;
    return steps;
}

}  // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {

// Inline: every step and render walk asks these of thousands of components a frame.
inline Transform& Component::GetTransform() const {
    return m_gameObject->GetTransform();
}
inline bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_gameObject->ActiveInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return m_gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace Engine
