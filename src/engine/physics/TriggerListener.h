#pragma once

namespace Engine {

class Collider;

// Implemented by components that want to hear when a trigger starts overlapping their object.
// Called during the physics step on every active and enabled component of both objects of a pair
// in which at least one collider is a trigger; `other` is the collider on the far side.
class TriggerListener {
public:
    virtual void OnTriggerEnter(Collider& other) = 0;

protected:
    ~TriggerListener() = default;
};

}  // namespace Engine
