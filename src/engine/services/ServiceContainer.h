#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/services/Injectable.h"

namespace Engine {

class GameObject;
class Scene;
class Transform;

// Shared single instances by type (and optional key), filled in by installers when the game
// scene is set up, then handed to components through Injectable::Inject.
//
// Plain singletons are owned here and destroyed with the container, newest first. Components
// bound from a template or as an instance belong to their scene; the container only keeps a
// handle, so once destroyed they resolve to nullptr with an error rather than being remade.
//
// As a runtime module, Runtime::Current().Module<ServiceContainer>() is the game's container.
// A container must not outlive its runtime.
class ServiceContainer : public RuntimeModule {
    struct Binding;

public:
    // Returned by the Bind calls that can defer creation.
    class BindingOptions {
    public:
        // Create at Build (at once when the container is already built) instead of on first
        // request.
        BindingOptions& NonLazy(bool nonLazy = true);

    private:
        friend class ServiceContainer;
        BindingOptions(ServiceContainer& container, Binding* binding)
            : m_container(&container), m_binding(binding) {}
        ServiceContainer* m_container;
        Binding* m_binding;  // none when the bind was refused
    };

    explicit ServiceContainer(Runtime& runtime);
    ~ServiceContainer() override;
    ServiceContainer(const ServiceContainer&) = delete;
    ServiceContainer& operator=(const ServiceContainer&) = delete;

    Runtime& GetRuntime() const { return m_runtime; }

    // ---- bindings: a second bind of the same type and key logs an error and keeps the first ----

    // One T made with its default constructor on first request (or at Build when non-lazy).
    template <class T>
    BindingOptions BindSingle(std::string_view key = {}) {
        static_assert(!std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                      "BindSingle needs a concrete, default-constructible type");
        static_assert(!std::is_base_of_v<Component, T>, "components come from BindFromTemplate");
        Binding* b = Add(typeid(T), key, Kind::Single);
        if (b) {
            b->make = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
            b->asInjectable = &AsInjectable<T>;
        }
        return BindingOptions(*this, b);
    }

    // An existing object the caller keeps alive. A component is held by handle.
    template <class T>
    void BindInstance(T& instance, std::string_view key = {}) {
        Binding* b = Add(typeid(T), key, Kind::Instance);
        if (!b) return;
        SetInstance<T>(*b, instance);
    }
    // Shared ownership: the container keeps the object alive at least as long as itself.
    template <class T>
    void BindInstance(std::shared_ptr<T> instance, std::string_view key = {}) {
        static_assert(!std::is_base_of_v<Component, T>, "components are owned by their object");
        if (!instance) {
            LogNullInstance(typeid(T), key);
            return;
        }
        Binding* b = Add(typeid(T), key, Kind::Instance);
        if (!b) return;
        SetInstance<T>(*b, *instance);
        b->shared = std::move(instance);
    }

    // The first T (depth-first, inactive included) in one new instance of the template. The
    // instance is injected before any of its components' OnCreated.
    template <class T>
    BindingOptions BindFromTemplate(std::shared_ptr<const Template> tmpl, std::string_view key = {}) {
        static_assert(std::is_polymorphic_v<T>, "a template binding names a component type");
        if (!tmpl) {
            LogNullInstance(typeid(T), key);
            return BindingOptions(*this, nullptr);
        }
        Binding* b = Add(typeid(T), key, Kind::FromTemplate);
        if (b) {
            b->tmpl = std::move(tmpl);
            b->findIn = [](GameObject& root) -> Component* {
                return dynamic_cast<Component*>(root.GetComponentInChildren<T>(true));
            };
            b->fromComponent = &FromComponent<T>;
        }
        return BindingOptions(*this, b);
    }
    template <class T>
    BindingOptions BindFromTemplate(Template::Builder builder, std::string_view key = {}) {
        return BindFromTemplate<T>(std::make_shared<const Template>(TypeName(typeid(T)), std::move(builder)),
                                   key);
    }

    // I resolves to whatever T resolves to under the same key; T needs its own binding.
    template <class I, class T>
    void BindInterface(std::string_view key = {}) {
        static_assert(std::is_base_of_v<I, T>, "T must implement I");
        Binding* b = Add(typeid(I), key, Kind::Interface);
        if (!b) return;
        b->target = typeid(T);
        b->fromTarget = [](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); };
    }

    // One instance under several types: U is the first U (depth-first, inactive included) in the
    // object tree that T's binding under the same key serves: the one instance of T's template, or
    // the object of a component bound as an instance. Resolving U makes that instance if it is not
    // made yet, so a template carrying a pool and its controller is instanced once for both. T
    // needs its own component binding.
    template <class U, class T>
    void BindAlongside(std::string_view key = {}) {
        static_assert(std::is_polymorphic_v<U> && std::is_polymorphic_v<T>, "both name component types");
        Binding* b = Add(typeid(U), key, Kind::Alongside);
        if (!b) return;
        b->target = typeid(T);
        b->findIn = [](GameObject& root) -> Component* {
            return dynamic_cast<Component*>(root.GetComponentInChildren<U>(true));
        };
        b->fromComponent = &FromComponent<U>;
    }

    template <class T>
    bool IsBound(std::string_view key = {}) const {
        return Find(typeid(T), key) != nullptr;
    }

    // ---- resolving ----

    // nullptr with an error when nothing usable is bound.
    template <class T>
    T* Resolve(std::string_view key = {}) {
        return static_cast<T*>(ResolveRaw(typeid(T), key, false));
    }
    // nullptr without a word when unbound or destroyed.
    template <class T>
    T* TryResolve(std::string_view key = {}) {
        return static_cast<T*>(ResolveRaw(typeid(T), key, true));
    }

    // Creates the non-lazy singletons and injects the bound instances, in binding order.
    void Build();
    bool IsBuilt() const { return m_built; }

    // ---- injection: each object is injected once, whatever the number of calls ----

    void Inject(Injectable& object);
    // Every component of the object and its descendants, inactive ones included.
    void InjectGameObject(GameObject& object);
    // Every object of the scene, inactive ones included.
    void InjectScene(Scene& scene);
    // Runtime::Instantiate with the new tree injected before any of its OnCreated.
    GameObject& Instantiate(const Template& tmpl, Transform* parent = nullptr, bool worldSpace = false);

    // Injects every scene loaded from now on, before its components are created.
    void AttachToScenes();
    void DetachFromScenes();
    bool IsAttachedToScenes() const { return m_loadedListener != 0; }

private:
    enum class Kind { Single, Instance, FromTemplate, Interface, Alongside };

    struct Binding {
        Kind kind = Kind::Single;
        std::type_index type = typeid(void);
        std::string key;
        bool nonLazy = false;
        bool ready = false;     // made, instanced or injected
        bool creating = false;  // guards against a binding that needs itself
        bool failed = false;    // its template had no such component

        // Single and plain instances
        std::shared_ptr<void> (*make)() = nullptr;
        void* object = nullptr;
        std::shared_ptr<void> shared;
        Injectable* (*asInjectable)(void*) = nullptr;

        // Components, from a template or bound as an instance
        Handle<Component> component;
        void* (*fromComponent)(Component*) = nullptr;
        Component* (*findIn)(GameObject&) = nullptr;
        std::shared_ptr<const Template> tmpl;
        Handle<GameObject> root;  // the template's instance

        // Interface and Alongside
        std::type_index target = typeid(void);
        void* (*fromTarget)(void*) = nullptr;
    };

    template <class T>
    static Injectable* AsInjectable(void* p) {
        if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<Injectable*>(static_cast<T*>(p));
        } else {
            return nullptr;
        }
    }
    template <class T>
    static void* FromComponent(Component* c) {
        return dynamic_cast<T*>(c);
    }
    template <class T>
    void SetInstance(Binding& b, T& instance) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (auto* c = dynamic_cast<Component*>(&instance)) {
                b.component = Handle<Component>(c);
                b.fromComponent = &FromComponent<T>;
            }
        }
        b.object = &instance;
        b.asInjectable = &AsInjectable<T>;
        if (m_built) Materialize(b, false);
    }

    static std::string TypeName(std::type_index type);
    static std::string Describe(std::type_index type, std::string_view key);
    static void LogNullInstance(std::type_index type, std::string_view key);

    Binding* Add(std::type_index type, std::string_view key, Kind kind);
    const Binding* Find(std::type_index type, std::string_view key) const;
    void* ResolveRaw(std::type_index type, std::string_view key, bool quiet);
    void* Materialize(Binding& b, bool quiet);
    void* MaterializeSingle(Binding& b);
    void* MaterializeTemplate(Binding& b, bool quiet);
    void* MaterializeAlongside(Binding& b, bool quiet);

    using InjectionList = std::vector<std::pair<Handle<Component>, Injectable*>>;
    static void Collect(GameObject& root, InjectionList& out);
    void InjectAll(const InjectionList& list);

    Runtime& m_runtime;
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Binding>> m_bindings;
    std::vector<Binding*> m_order;               // binding order, for Build
    std::vector<std::shared_ptr<void>> m_owned;  // singletons in creation order
    bool m_built = false;
    int m_loadedListener = 0;
};

}  // namespace Engine
