/*
 * Gives the players their shared behaviour: placing and activating an instance, announcing its end
 * and running at most one fade routine at a time. Stop does not hide the object itself; that is
 * left to whoever listens to EndEffect.
 */
#include "effects/framework/EffectPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routines.h"

namespace Quillmont::Core::Effects {

glm::quat EffectPlayer::OrIdentity(const glm::quat& rotation) {
    if (rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f && rotation.w == 0.0f) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return rotation;
}

void EffectPlayer::Play(Engine::Transform* parent, const glm::vec3& position, const glm::quat& rotation) {
    m_isPlaying = true;
    Engine::Transform& transform = GetTransform();
    if (parent && transform.Parent() != parent) transform.SetParent(parent, false);
    if (transform.LocalPosition() != position) transform.SetLocalPosition(position);
    const glm::quat q = OrIdentity(rotation);
    if (transform.LocalRotation() != q) transform.SetLocalRotation(q);
    // Activated last, so the object is already in place when it becomes active.
    GetGameObject().SetActive(true);
}

void EffectPlayer::Stop() {
    // During this event a player that uses the base flag still reads as playing, so a search for
    // an idle player does not pick it.
    EndEffect.Invoke(*this);
    m_isPlaying = false;
}

void EffectPlayer::Fade() {
    if (!GetGameObject().ActiveInHierarchy()) {
        Stop();
        return;
    }
    // A new fade replaces a running one.
    EndFade();
    m_fadeRoutine = Engine::StartRoutine(*this, FadeRoutine());
}

Engine::Routine EffectPlayer::FadeRoutine() {
    return WaitOneFrame();
}

Engine::Routine EffectPlayer::WaitOneFrame() {
    co_await Engine::Wait::NextFrame();
}

void EffectPlayer::EndFade() {
    m_fadeRoutine.Stop();
    m_fadeRoutine = {};
}

void EffectPlayer::OnDestroyed() {
    DestroyEffect.Invoke(*this);
}

}  // namespace Quillmont::Core::Effects
