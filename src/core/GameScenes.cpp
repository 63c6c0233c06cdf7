#include "core/GameScenes.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace Game {

void GameScenes::Register() {
    // The game scene is empty until the game root exists; it only needs a camera-less root.
    Engine::SceneManager::Register(
        kGame, [](Engine::Scene&) { Engine::Runtime::Current().CreateGameObject("GameRoot"); });
}

}  // namespace Game
