/*
 * Enabling a light registers it with the runtime's RenderSystem module.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace Engine {

void Light::OnEnabled() {
    GetRuntime().Module<RenderSystem>().SetLight(*this);
}

}  // namespace Engine
