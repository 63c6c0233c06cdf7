#include "gameplay/TriggerPassHandler.h"

#include "engine/physics/Collider.h"

void TriggerPassHandler::OnTriggerEnter(Engine::Collider& other) {
    // A copy, so the handler may replace itself (or destroy this component) while it runs.
    if (auto handler = PassHandler) handler(other);
}
