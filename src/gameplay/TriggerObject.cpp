/*
 * Relays each trigger contact to the event's listeners with this object's own transform, and
 * empties the event on disable and destroy.
 */
#include "gameplay/TriggerObject.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

void TriggerObject::OnTriggerEnter(Engine::Collider& other) {
    TriggerEnterHandler.Invoke(GetTransform(), other);
}

void TriggerObject::OnDisabled() {
    TriggerEnterHandler.Clear();
}

void TriggerObject::OnDestroyed() {
    TriggerEnterHandler.Clear();
}
