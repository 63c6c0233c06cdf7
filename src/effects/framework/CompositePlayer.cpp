/*
 * Forwards play, stop and fade to a list of other players and counts as playing or looping while
 * one of them does. The list comes from SetEffects or is collected once from the direct children.
 * It holds handles, so a player that has been destroyed is skipped. A fade is passed to the parts
 * first, then the composite's own routine waits for them to finish and stops everything.
 */
#include "effects/framework/CompositePlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routines.h"

namespace Quillmont::Core::Effects {

void CompositePlayer::SetEffects(std::vector<EffectPlayer*> effects) {
    m_effects.clear();
    for (EffectPlayer* player : effects) {
        if (player && player != this) m_effects.emplace_back(player);
    }
    // Marks the list as settled, so the children are not added later, even when the given list is
    // empty.
    m_collected = true;
}

const std::vector<Engine::Handle<EffectPlayer>>& CompositePlayer::PlayerEffects() {
    CollectEffects();
    return m_effects;
}

void CompositePlayer::CollectEffects() {
    if (m_collected) return;
    // Set before the search and not cleared again: children added after this point are not picked
    // up.
    m_collected = true;
    const Engine::Transform& transform = GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        for (EffectPlayer* player : transform.GetChild(i)->GetGameObject().GetComponents<EffectPlayer>()) {
            if (player != this) m_effects.emplace_back(player);
        }
    }
}

void CompositePlayer::OnCreated() {
    CollectEffects();
}

// The base class's own playing flag is not consulted, so the composite reads as finished as soon
// as its last part is.
bool CompositePlayer::IsPlaying() const {
    for (const auto& handle : m_effects) {
        if (const EffectPlayer* player = handle.Get(); player && player->IsPlaying()) return true;
    }
    return false;
}

bool CompositePlayer::IsLooping() const {
    for (const auto& handle : m_effects) {
        if (const EffectPlayer* player = handle.Get(); player && player->IsLooping()) return true;
    }
    return false;
}

void CompositePlayer::Play(Engine::Transform* parent, const glm::vec3& position, const glm::quat& rotation) {
    CollectEffects();
    EffectPlayer::Play(parent, position, rotation);
    // Each part plays where it was authored inside the composite: handing them the composite's
    // parent would pull them out of it and leave them behind when the composite is pooled again.
    for (const auto& handle : m_effects) {
        if (EffectPlayer* player = handle.Get()) {
            const Engine::Transform& t = player->GetTransform();
            // A null parent makes the base Play leave the hierarchy alone, and passing the part's
            // current local values leaves its placement unchanged.
            player->Play(nullptr, t.LocalPosition(), t.LocalRotation());
        }
    }
}

void CompositePlayer::Stop() {
    EndFade();
    for (const auto& handle : m_effects) {
        if (EffectPlayer* player = handle.Get()) player->Stop();
    }
    EffectPlayer::Stop();
}

void CompositePlayer::Fade() {
    EndFade();
    for (const auto& handle : m_effects) {
        if (EffectPlayer* player = handle.Get()) player->Fade();
    }
    // When the composite is inactive in the hierarchy, the base Fade calls Stop at once instead of
    // starting the routine.
    EffectPlayer::Fade();
}

Engine::Routine CompositePlayer::FadeRoutine() {
    while (IsPlaying()) co_await Engine::Wait::NextFrame();
    Stop();
}

}  // namespace Quillmont::Core::Effects
