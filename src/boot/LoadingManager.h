#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/scene/AsyncOperation.h"

namespace Engine {
class Slider;
}

// The loading scene's driver: starts the publisher SDK, fills the bar (the SDK's start-up as the
// first half, the load of the game scene as the second) and, once the SDK is ready, loads "Game".
// It survives that load and removes itself, bar and all, 1 s after the game scene has loaded; the
// overlay fades out at the start of that second, so the table shows as soon as it is there.
class LoadingManager : public Engine::Component {
public:
    static constexpr float kRemoveDelaySeconds = 1.0f;
    static constexpr float kFadeOutSeconds = 0.2f;

    Engine::Slider* LoadingBar() const { return m_loadingBar.Get(); }
    void SetLoadingBar(Engine::Slider* bar);

    // What the bar should show now, 0 … 1.
    float Progress() const { return m_progress; }
    // The running load of "Game"; none until the SDK is ready.
    const Engine::AsyncOperationPtr& Loading() const { return m_loading; }

    // Starts the load of "Game" (replacing the loading scene) once; later calls are ignored.
    void GoToGame();

protected:
    void OnCreated() override;
    void OnBeforeFirstFrame() override;
    void OnFrame() override;

    // The ad layer's once-a-run loading statistic.
    virtual void SendLoadingEvents();

private:
    Engine::Handle<Engine::Slider> m_loadingBar;
    Engine::AsyncOperationPtr m_loading;
    float m_progress = 0;
};
