#pragma once

#include <vector>

#include "boot/BaseManager.h"
#include "engine/assets/DataAsset.h"

namespace Quillmont::Core {

// The core managers brought up at start-up, in the designer's order.
class ManagersConfig final : public Engine::DataAssetOf<ManagersConfig> {
public:
    static constexpr const char* kTypeName = "Quillmont.Core.ManagersConfig";

    // "managers": asset paths of BaseManager assets; each must load.
    void Read(Engine::JsonReader& reader) override;

    // Calls every manager's Init in list order.
    void Init();

    // Owned by the asset store, which outlives every user of the config.
    const std::vector<BaseManager*>& Managers() const { return m_managers; }

private:
    std::vector<BaseManager*> m_managers;
};

}  // namespace Quillmont::Core
