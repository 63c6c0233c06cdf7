#pragma once

#include "engine/core/Component.h"

namespace Engine {

class GameObject;
class JsonReader;

// Settings for a whole subtree of UI: its alpha multiplies every graphic below it (nested groups
// multiply), and it can make the subtree ignore input. A group with ignoreParentGroups starts the
// chain afresh. Disabled groups have no effect.
class CanvasGroup final : public Component {
public:
    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool on) { m_interactable = on; }
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_blocksRaycasts = on; }
    bool IgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { m_ignoreParentGroups = on; }

    // What the groups on `object` and above it come to.
    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);

    // Reads alpha, interactable, blocksRaycasts and ignoreParentGroups from a data template.
    void Read(JsonReader& reader);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

}  // namespace Engine
