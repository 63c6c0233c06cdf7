#pragma once

#include "boot/BaseManager.h"
#include "engine/events/Subscription.h"

namespace Quillmont::Core {

class ManagersConfig;

// The core application manager. Start-up brings up a private copy of the "AppManager" asset:
// it sets the frame rate, answers the platform's low-memory notification and brings up the
// managers its config lists.
class AppManager final : public BaseManagerOf<AppManager> {
public:
    static constexpr const char* kTypeName = "Quillmont.Core.AppManager";
    static constexpr int Target_Fps = 60;

    AppManager() = default;
    // A copy starts without the low-memory subscription of the original.
    AppManager(const AppManager& other)
        : BaseManagerOf<AppManager>(other), m_managersConfig(other.m_managersConfig) {}
    AppManager& operator=(const AppManager&) = delete;

    // "managersConfig": the asset path of a ManagersConfig.
    void Read(Engine::JsonReader& reader) override;

    // Runs on the current runtime's application.
    void Init() override;
    void ApplicationOnLowMemory();

    // Owned by the asset store.
    ManagersConfig* GetManagersConfig() const { return m_managersConfig; }
    bool IsInitialized() const { return m_initialized; }

private:
    ManagersConfig* m_managersConfig = nullptr;
    Engine::Subscription m_onLowMemory;
    bool m_initialized = false;
};

}  // namespace Quillmont::Core
