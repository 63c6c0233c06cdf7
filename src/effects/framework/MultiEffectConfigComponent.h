#pragma once

#include <vector>

#include "effects/framework/EffectConfig.h"
#include "engine/core/Component.h"
#include "engine/services/Injectable.h"

namespace Quillmont::Core::Effects {

// Several named effects on a scene object, played, stopped or faded together in list order.
class MultiEffectConfigComponent final : public Engine::Component, public Engine::Injectable {
public:
    // Template fields: "effects", a list of {"effectName", "parent"} (see EffectConfig).
    void Read(Engine::JsonReader& reader);
    void Inject(Engine::ServiceContainer& container) override;

    std::vector<EffectConfig>& Configs() { return m_effects; }

    // One entry per config, in list order (null where nothing played).
    std::vector<EffectPlayer*> PlayEffectInPos();
    std::vector<EffectPlayer*> PlayEffectInParent();
    void StopEffect();
    void FadeEffect();
    bool IsPlaying() const;

protected:
    void OnCreated() override;

private:
    std::vector<EffectConfig> m_effects;
};

}  // namespace Quillmont::Core::Effects
