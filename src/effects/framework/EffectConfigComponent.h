#pragma once

#include "effects/framework/EffectConfig.h"
#include "engine/core/Component.h"
#include "engine/services/Injectable.h"

namespace Quillmont::Core::Effects {

// One named effect on a scene object, for layouts and templates to play, stop or fade.
class EffectConfigComponent final : public Engine::Component, public Engine::Injectable {
public:
    // Template fields: "effectName", "parent" (see EffectConfig).
    void Read(Engine::JsonReader& reader);
    void Inject(Engine::ServiceContainer& container) override;

    EffectConfig& Config() { return m_effect; }

    EffectPlayer* PlayEffectInPos() { return m_effect.PlayEffectInPos(); }
    EffectPlayer* PlayEffectInParent() { return m_effect.PlayEffectInParent(); }
    void StopEffect() { m_effect.StopEffect(); }
    void FadeEffect() { m_effect.FadeEffect(); }
    bool IsPlaying() const { return m_effect.IsPlaying(); }

protected:
    void OnCreated() override;

private:
    EffectConfig m_effect;
};

}  // namespace Quillmont::Core::Effects
