/*
 * Polls the SDK and then the scene load once a frame and turns both into one bar position. OnFrame
 * starts the load through GoToGame as soon as the SDK is initialised, and GoToGame hands the
 * operation to RemoveAfterLoad. That routine runs beside OnFrame and ends by destroying the
 * object.
 */
#include "boot/LoadingManager.h"

#include <algorithm>
#include <functional>
#include <string>

#include "boot/BootScenes.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/routines/Routines.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTweens.h"
#include "platform/BriskoApp.h"
#include "platform/SDKManager.h"
#include "sdk/Brisko.h"

namespace {

// The routine holds a handle because the component can be destroyed while it waits; the handle is
// tested again after each wait.
Engine::Routine RemoveAfterLoad(Engine::Handle<LoadingManager> self, Engine::AsyncOperationPtr loading) {
    // A named predicate: GCC 12 can destroy a temporary in a co_await operand twice.
    std::function<bool()> loaded = [loading] { return loading->IsDone(); };
    co_await Engine::Wait::Until(loaded);
    if (loading->Failed()) {
        // Nothing to hand over to: the bar stays where it is.
        Engine::Log::Error(std::string("Loading: the scene \"") + Game::BootScenes::kGame +
                           "\" failed to load");
        co_return;
    }
    if (self) {
        if (auto* group = self->GetGameObject().GetComponent<Engine::CanvasGroup>()) {
            // Raycasts are let through before the fade begins, so the overlay does not catch input
            // during its last second.
            group->SetBlocksRaycasts(false);
            Engine::Tweens::Fade(*group, 0.0f, LoadingManager::kFadeOutSeconds);
        }
    }
    // This wait starts together with the fade, so the 0.2 s fade ends about 0.8 s before the
    // object is destroyed.
    co_await Engine::Wait::Seconds(LoadingManager::kRemoveDelaySeconds);
    if (self) self->GetRuntime().Destroy(self->GetGameObject());
}

}  // namespace

void LoadingManager::SetLoadingBar(Engine::Slider* bar) {
    m_loadingBar = Engine::Handle<Engine::Slider>(bar);
}

void LoadingManager::OnCreated() {
    SendLoadingEvents();
    // The game scene is loaded in Single mode, which would otherwise destroy this object with the
    // loading scene.
    GetRuntime().DontDestroyOnLoad(GetGameObject());
}

void LoadingManager::SendLoadingEvents() {
    if (SDKManager* sdk = SDKManager::Find()) sdk->LoadingEvents();
}

void LoadingManager::OnBeforeFirstFrame() {
    BriskoApp::init();
}

void LoadingManager::OnFrame() {
    m_progress = std::clamp(Brisko::initializedProgress(), 0.0f, 1.0f) * 0.5f;
    if (Brisko::isInitialized() && !m_loading) GoToGame();
    // GoToGame may have set m_loading just above, so the same frame already uses the second half.
    // A progress of 0.6 gives 0.3 from the SDK and 0.8 from the load.
    if (m_loading) m_progress = std::clamp(m_loading->Progress(), 0.0f, 1.0f) * 0.5f + 0.5f;
    // The bar only moves forward, whatever either source reports.
    if (Engine::Slider* bar = m_loadingBar.Get(); bar && m_progress > bar->Value()) bar->SetValue(m_progress);
}

void LoadingManager::GoToGame() {
    if (m_loading) return;
    m_loading = GetRuntime().Scenes().LoadSceneAsync(Game::BootScenes::kGame, Engine::LoadSceneMode::Single);
    Engine::StartRoutine(*this, RemoveAfterLoad(Engine::Handle<LoadingManager>(this), m_loading));
}
