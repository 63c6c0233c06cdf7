#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/physics/TriggerListener.h"

namespace Engine {
class Collider;
}

// Hands the collider on the other side of a beginning trigger contact to one callback, if set.
class TriggerPassHandler final : public Engine::Component, public Engine::TriggerListener {
public:
    std::function<void(Engine::Collider&)> PassHandler;

    void OnTriggerEnter(Engine::Collider& other) override;
};
