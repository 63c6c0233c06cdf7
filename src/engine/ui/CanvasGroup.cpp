/*
 * Answers what the canvas groups on an object and its ancestors add up to: one multiplied alpha,
 * and two yes-or-no questions about input. The queries share one upward walk and differ in the
 * callback they hand it. No result is cached, so an answer reflects the groups as they are at the
 * time of the call.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/assets/JsonReader.h"
#include "engine/core/GameObject.h"

namespace Engine {

namespace {

// Walks the enabled groups from `object` up until one ignores its parents; `fn` returns false to stop.
template <class F>
void ForEachGroupUp(const GameObject& object, F&& fn) {
    for (const GameObject* o = &object; o; o = o->ParentObject()) {
        bool last = false;
        for (const auto& c : o->Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->Enabled()) continue;
            if (!fn(*group)) return;
            // Acted on after the component loop, so another group on the same object still counts.
            last = last || group->IgnoreParentGroups();
        }
        if (last) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    m_alpha = std::clamp(alpha, 0.0f, 1.0f);
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroupUp(object, [&](const CanvasGroup& g) {
        // A group at 0.5 inside one at 0.8 gives 0.4.
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) {
        allowed = g.Interactable();
        // The first group that refuses settles the answer. With no enabled group it stays true.
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) {
        allowed = g.BlocksRaycasts();
        return allowed;
    });
    return allowed;
}

void CanvasGroup::Read(JsonReader& reader) {
    SetAlpha(reader.Get("alpha", m_alpha));
    m_interactable = reader.Get("interactable", m_interactable);
    m_blocksRaycasts = reader.Get("blocksRaycasts", m_blocksRaycasts);
    m_ignoreParentGroups = reader.Get("ignoreParentGroups", m_ignoreParentGroups);
}

}  // namespace Engine
