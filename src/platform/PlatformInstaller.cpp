#include "platform/PlatformInstaller.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/services/ServiceContainer.h"
#include "platform/AndroidManager.h"
#include "platform/AudioManager.h"
#include "platform/OrvCanvasRegistry.h"
#include "platform/SDKManager.h"

void PlatformInstaller::InstallBindings(Engine::ServiceContainer& container) {
    if (!container.IsBound<AndroidManager>()) container.BindSingle<AndroidManager>();
    if (!container.IsBound<OrvCanvasRegistry>()) container.BindSingle<OrvCanvasRegistry>();
    // The one sound player (effects and the music loop) with the player's sound setting, made
    // with the container so that it is there before the level's first pop.
    if (!container.IsBound<AudioManager>()) {
        if (auto audio = Engine::Assets::LoadTemplate(AudioManager::kTemplatePath)) {
            container.BindFromTemplate<AudioManager>(std::move(audio)).NonLazy();
        } else {
            Engine::Log::Error(std::string("Game: the template \"") + AudioManager::kTemplatePath +
                               "\" could not be built; the game runs silent");
        }
    }
    InstallSdkBindings(container);
}

void PlatformInstaller::InstallSdkBindings(Engine::ServiceContainer& container) {
    if (!container.IsBound<SDKManager>()) container.BindSingle<SDKManager>().NonLazy();
}
