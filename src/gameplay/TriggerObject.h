#pragma once

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/physics/TriggerListener.h"

namespace Engine {
class Collider;
class Transform;
}  // namespace Engine

// Tells whoever listens when a trigger contact with this object's collider begins, with this
// object's transform and the collider on the other side. Disabling or destroying the component
// drops every listener: they subscribe again when they want to hear it once more.
class TriggerObject final : public Engine::Component, public Engine::TriggerListener {
public:
    Engine::Event<Engine::Transform&, Engine::Collider&> TriggerEnterHandler;

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void OnDisabled() override;
    void OnDestroyed() override;
};
