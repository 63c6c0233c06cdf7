/*
 * Holds a game object's own state and hands the consequences to the Runtime: SetActive and Attach
 * update the object first, then notify it. Hierarchy lookups go through the Transform and give
 * null or zero without one.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"

namespace Engine {

GameObject::GameObject(Runtime& runtime, std::string name) : m_runtime(&runtime), m_name(std::move(name)) {}

// Components go before the object: their destructors may still look at it.
GameObject::~GameObject() {
    while (!m_components.empty()) m_components.pop_back();
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    m_runtime->OnActiveChanged(*this);
}

Scene& GameObject::GetScene() const {
    return *m_scene;
}

GameObject* GameObject::ParentObject() const {
    Transform* parent = m_transform ? m_transform->Parent() : nullptr;
    return parent ? &parent->GetGameObject() : nullptr;
}

int GameObject::ChildCount() const {
    return m_transform ? m_transform->ChildCount() : 0;
}

GameObject* GameObject::ChildObject(int index) const {
    Transform* child = m_transform ? m_transform->GetChild(index) : nullptr;
    return child ? &child->GetGameObject() : nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_gameObject = this;
    // The first Transform attached stays the object's transform; a later one does not replace it.
    if (!m_transform) m_transform = dynamic_cast<Transform*>(&c);
    m_components.push_back(std::move(component));
    // The owner is set and the component stored by now; registration comes before the sync.
    m_runtime->Register(c);
    m_runtime->SyncComponent(c);
}

}  // namespace Engine
