#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace Engine {

class Component;
class Transform;
class Runtime;
class Scene;

// A node of the scene: a name, an active flag, a Transform and the components added to it.
// Created and owned by the Runtime; reach it from elsewhere through Handle<GameObject>.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *m_transform; }
    Runtime& GetRuntime() const { return *m_runtime; }
    // The scene this object's root belongs to.
    Scene& GetScene() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        // Spelled through T, so that Component may still be incomplete here.
        ref.m_steps = T::template StepsOf<T>();
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }

    // Self first, then each ancestor. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->ParentObject()) {
            if (!includeInactive && !o->m_activeInHierarchy) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // Self first, then the children depth-first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const GameObject& o) {
            for (const auto& c : o.m_components) {
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            }
            return true;
        });
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Depth-first, self first, children in sibling order. Stops when the visitor returns false;
    // skips inactive subtrees unless includeInactive. Returns false if it was stopped.
    template <class F>
    bool VisitSubtree(bool includeInactive, F&& visitor) const;

    GameObject* ParentObject() const;
    int ChildCount() const;
    GameObject* ChildObject(int index) const;

    std::uint64_t ActivationEpoch() const { return m_activationEpoch; }

private:
    friend class Runtime;
    friend class Transform;

    GameObject(Runtime& runtime, std::string name);
    void Attach(std::unique_ptr<Component> component);

    Runtime* m_runtime;
    std::string m_name;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    std::uint64_t m_activationEpoch = 0;
    bool m_syncQueued = false;         // waiting for the current lifecycle batch to end
    Scene* m_scene = nullptr;          // the scene of this object's root, kept in sync on re-parenting
    Transform* m_transform = nullptr;  // owned by m_components[0]
    std::vector<std::unique_ptr<Component>> m_components;
    std::size_t m_registryIndex = 0;
};

}  // namespace Engine

#include "engine/core/Transform.h"

namespace Engine {

template <class F>
bool GameObject::VisitSubtree(bool includeInactive, F&& visitor) const {
    if (!includeInactive && !m_activeInHierarchy) return true;
    if (!visitor(*this)) return false;
    const int count = ChildCount();
    for (int i = 0; i < count; ++i) {
        if (!ChildObject(i)->VisitSubtree(includeInactive, visitor)) return false;
    }
    return true;
}

}  // namespace Engine
