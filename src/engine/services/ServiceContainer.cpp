/*
 * Turns a type and key into a live object. ResolveRaw looks the pair up in m_bindings, and
 * Materialize then makes the object, finds it or forwards to another binding, depending on the
 * kind, and records progress in the Binding's own flags and handles. User code run on the way,
 * such as a constructor or an Inject, may call back into the container, so those flags are set
 * before it runs. Build makes the early objects by walking m_order, while scene loads and
 * Instantiate enter through the injection half, where m_injected keeps overlapping passes from
 * injecting an object twice.
 */
#include "engine/services/ServiceContainer.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define POPFOLD_HAS_CXXABI 1
#endif

namespace Engine {

ServiceContainer::BindingOptions& ServiceContainer::BindingOptions::NonLazy(bool nonLazy) {
    if (!m_binding) return *this;
    m_binding->nonLazy = nonLazy;
    // m_built is already true while Build is looping, so a binding added by some Inject is made
    // here at once; when the loop reaches it later, it finds it ready.
    if (nonLazy && m_container->m_built) m_container->Materialize(*m_binding, false);
    return *this;
}

ServiceContainer::ServiceContainer(Runtime& runtime) : m_runtime(runtime) {}

ServiceContainer::~ServiceContainer() {
    // The listener's lambda captures this, so it has to be gone before the members are.
    DetachFromScenes();
    // Newest first: a singleton may still use the ones made before it while it goes.
    while (!m_owned.empty()) m_owned.pop_back();
}

// ---- names for messages ------------------------------------------------------------------------

std::string ServiceContainer::TypeName(std::type_index type) {
    const char* raw = type.name();
#ifdef POPFOLD_HAS_CXXABI
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                     std::free);
    if (status == 0 && demangled) return demangled.get();
#endif
    return raw;
}

std::string ServiceContainer::Describe(std::type_index type, std::string_view key) {
    std::string text = "'" + TypeName(type) + "'";
    if (!key.empty()) text += " (key '" + std::string(key) + "')";
    return text;
}

void ServiceContainer::LogNullInstance(std::type_index type, std::string_view key) {
    Log::Error("ServiceContainer: cannot bind " + Describe(type, key) + " to nothing");
}

// ---- bindings ----------------------------------------------------------------------------------

ServiceContainer::Binding* ServiceContainer::Add(std::type_index type, std::string_view key, Kind kind) {
    auto [it, inserted] = m_bindings.try_emplace({type, std::string(key)});
    if (!inserted) {
        Log::Error("ServiceContainer: " + Describe(type, key) + " is already bound; the first binding stays");
        return nullptr;
    }
    // Held on the heap, so the pointers kept in m_order and BindingOptions stay valid as more
    // bindings arrive.
    it->second = std::make_unique<Binding>();
    Binding& b = *it->second;
    b.kind = kind;
    b.type = type;
    b.key = std::string(key);
    m_order.push_back(&b);
    return &b;
}

const ServiceContainer::Binding* ServiceContainer::Find(std::type_index type, std::string_view key) const {
    auto it = m_bindings.find({type, std::string(key)});
    return it == m_bindings.end() ? nullptr : it->second.get();
}

void ServiceContainer::Build() {
    m_built = true;
    // By index: a singleton's injection may add bindings.
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        Binding& b = *m_order[i];
        // Bound instances are included without NonLazy because Materialize is what injects them.
        // Interface and alongside bindings wait for a request.
        if (b.nonLazy || b.kind == Kind::Instance) Materialize(b, false);
    }
}

// ---- resolving ---------------------------------------------------------------------------------

void* ServiceContainer::ResolveRaw(std::type_index type, std::string_view key, bool quiet) {
    auto it = m_bindings.find({type, std::string(key)});
    if (it == m_bindings.end()) {
        if (!quiet) Log::Error("ServiceContainer: nothing is bound to " + Describe(type, key));
        return nullptr;
    }
    return Materialize(*it->second, quiet);
}

void* ServiceContainer::Materialize(Binding& b, bool quiet) {
    switch (b.kind) {
        case Kind::Single:
            return MaterializeSingle(b);
        case Kind::FromTemplate:
            return MaterializeTemplate(b, quiet);
        case Kind::Alongside:
            return MaterializeAlongside(b, quiet);
        case Kind::Instance: {
            if (!b.ready) {
                // For an instance, ready means injected. It is set first so that a request from
                // the object's own Inject gets the object back.
                b.ready = true;
                if (!b.component || b.component.Get()) {
                    if (Injectable* inj = b.asInjectable(b.object)) Inject(*inj);
                }
            }
            if (!b.fromComponent) return b.object;
            if (Component* c = b.component.Get()) return b.fromComponent(c);
            if (!quiet)
                Log::Error("ServiceContainer: the instance bound to " + Describe(b.type, b.key) +
                           " has been destroyed");
            return nullptr;
        }
        case Kind::Interface: {
            // BindInterface<I, I>() compiles, since a class counts as its own base, and would
            // recurse here without end.
            if (b.creating) {
                Log::Error("ServiceContainer: " + Describe(b.type, b.key) + " resolves to itself");
                return nullptr;
            }
            if (!Find(b.target, b.key)) {
                if (!quiet) {
                    Log::Error("ServiceContainer: " + Describe(b.type, b.key) + " is bound to " +
                               Describe(b.target, b.key) + ", which is not bound");
                }
                return nullptr;
            }
            b.creating = true;
            void* target = ResolveRaw(b.target, b.key, quiet);
            b.creating = false;
            return target ? b.fromTarget(target) : nullptr;
        }
    }
    return nullptr;
}

void* ServiceContainer::MaterializeSingle(Binding& b) {
    if (b.ready) return b.object;
    if (b.creating) {
        Log::Error("ServiceContainer: " + Describe(b.type, b.key) + " was requested while being constructed");
        return nullptr;
    }
    b.creating = true;
    std::shared_ptr<void> made = b.make();
    b.creating = false;
    b.object = made.get();
    b.ready = true;
    // Position in m_owned decides destruction order. A service requested by this one's constructor
    // is already in the list and outlives it; one first requested by its Inject comes later and is
    // destroyed before it.
    m_owned.push_back(std::move(made));
    // Ready before injection, so services that need each other resolve one another.
    if (Injectable* inj = b.asInjectable(b.object)) Inject(*inj);
    return b.object;
}

void* ServiceContainer::MaterializeTemplate(Binding& b, bool quiet) {
    if (!b.ready) {
        if (b.creating) {
            Log::Error("ServiceContainer: " + Describe(b.type, b.key) +
                       " was requested while its template '" + b.tmpl->Path() + "' was being instanced");
            return nullptr;
        }
        b.creating = true;
        {
            // The tree's OnCreated waits for the batch, so it runs after the injection below.
            Runtime::LifecycleBatch batch(m_runtime);
            GameObject& root = m_runtime.Instantiate(*b.tmpl);
            // Cleared before injection, and the component handle is set first too, so a component
            // in the tree whose Inject asks for this binding gets the new instance instead of the
            // error above.
            b.creating = false;
            b.ready = true;
            b.root = Handle<GameObject>(root);
            if (Component* c = b.findIn(root)) {
                b.component = Handle<Component>(c);
                InjectGameObject(root);
            } else {
                // ready stays true as well, so later requests report the failure without
                // instancing the template again.
                b.failed = true;
                Log::Error("ServiceContainer: template '" + b.tmpl->Path() + "' has no " + TypeName(b.type) +
                           " for " + Describe(b.type, b.key));
                m_runtime.Destroy(root);
                return nullptr;
            }
        }
    }
    if (Component* c = b.component.Get()) return b.fromComponent(c);
    if (!quiet) {
        Log::Error("ServiceContainer: " + Describe(b.type, b.key) +
                   (b.failed ? " could not be made from template '" + b.tmpl->Path() + "'"
                             : " from template '" + b.tmpl->Path() + "' has been destroyed"));
    }
    return nullptr;
}

void* ServiceContainer::MaterializeAlongside(Binding& b, bool quiet) {
    if (Component* c = b.component.Get()) return b.fromComponent(c);
    const auto it = m_bindings.find({b.target, b.key});
    Binding* target = it == m_bindings.end() ? nullptr : it->second.get();
    // Only these two kinds lead to an object tree that can be searched. A target that is itself an
    // interface or alongside binding is not followed.
    if (!target ||
        (target->kind != Kind::FromTemplate && !(target->kind == Kind::Instance && target->fromComponent))) {
        if (!quiet) {
            Log::Error("ServiceContainer: " + Describe(b.type, b.key) + " is served alongside " +
                       Describe(b.target, b.key) + ", which is not bound to a component");
        }
        return nullptr;
    }
    if (b.ready && !quiet) {
        Log::Error("ServiceContainer: " + Describe(b.type, b.key) + " alongside " +
                   Describe(b.target, b.key) + " has been destroyed");
    }
    // Ready without a live component means it was found once and then destroyed; no other U is
    // looked for.
    if (b.ready) return nullptr;
    // Must come before the lookup: it creates the template's root, and a non-null result means the
    // target's component is alive for the dereference below.
    if (!Materialize(*target, quiet)) return nullptr;
    GameObject* root =
        target->kind == Kind::FromTemplate ? target->root.Get() : &target->component.Get()->GetGameObject();
    Component* found = root ? b.findIn(*root) : nullptr;
    // Not remembered, unlike a failed template: ready stays false, so the next request searches
    // the tree again.
    if (!found) {
        if (!quiet) {
            Log::Error("ServiceContainer: the instance serving " + Describe(b.target, b.key) + " has no " +
                       TypeName(b.type) + " for " + Describe(b.type, b.key));
        }
        return nullptr;
    }
    b.ready = true;
    b.component = Handle<Component>(found);
    // Matters mostly for a target bound as an instance, where only that one component was
    // injected. A template's whole tree has already been through InjectGameObject.
    if (auto* inj = dynamic_cast<Injectable*>(found)) Inject(*inj);
    return b.fromComponent(found);
}

// ---- injection ---------------------------------------------------------------------------------

void ServiceContainer::Inject(Injectable& object) {
    if (object.m_injected) return;
    // Set before the call, so two objects that inject each other do not loop.
    object.m_injected = true;
    object.Inject(*this);
    object.OnAfterInjection();
}

void ServiceContainer::Collect(GameObject& root, InjectionList& out) {
    root.VisitSubtree(true, [&](const GameObject& o) {
        for (const auto& c : o.Components()) {
            if (auto* inj = dynamic_cast<Injectable*>(c.get()))
                out.emplace_back(Handle<Component>(c.get()), inj);
        }
        return true;
    });
}

// Two passes, so OnAfterInjection sees every sibling injected. Handles guard against a component
// that an Inject removed.
void ServiceContainer::InjectAll(const InjectionList& list) {
    std::vector<std::size_t> injectedNow;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto& [handle, inj] = list[i];
        // The handle is tested first because inj dangles once its component is gone.
        if (!handle || inj->m_injected) continue;
        inj->m_injected = true;
        inj->Inject(*this);
        // Only these get the second pass. If B in A, B, C was injected earlier, the list is {0,
        // 2}, and B's OnAfterInjection is left to the call that injected it.
        injectedNow.push_back(i);
    }
    for (std::size_t i : injectedNow) {
        if (list[i].first) list[i].second->OnAfterInjection();
    }
}

void ServiceContainer::InjectGameObject(GameObject& object) {
    InjectionList list;
    Collect(object, list);
    InjectAll(list);
}

void ServiceContainer::InjectScene(Scene& scene) {
    // Gathered before any Inject runs: one may instance a template, which adds a root.
    InjectionList list;
    // All roots share one list, so OnAfterInjection can rely on objects under other roots too.
    for (GameObject* root : scene.RootObjects()) Collect(*root, list);
    InjectAll(list);
}

GameObject& ServiceContainer::Instantiate(const Template& tmpl, Transform* parent, bool worldSpace) {
    GameObject* root = nullptr;
    {
        // The inner scope ends the batch before returning, so OnCreated is held back until
        // injection is done.
        Runtime::LifecycleBatch batch(m_runtime);
        root = &m_runtime.Instantiate(tmpl, parent, worldSpace);
        InjectGameObject(*root);
    }
    return *root;
}

void ServiceContainer::AttachToScenes() {
    // Zero means not attached, so repeated calls keep a single listener.
    if (m_loadedListener != 0) return;
    m_loadedListener =
        m_runtime.Scenes().AddLoadedListener([this](Scene& scene, LoadSceneMode) { InjectScene(scene); });
}

void ServiceContainer::DetachFromScenes() {
    if (m_loadedListener == 0) return;
    m_runtime.Scenes().RemoveLoadedListener(m_loadedListener);
    m_loadedListener = 0;
}

}  // namespace Engine
