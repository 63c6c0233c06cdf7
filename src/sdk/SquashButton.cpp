/*
 * Turns changes of the button's selection state into scale tweens, down to 0.92 on entering
 * Pressed and back to 1 on leaving it.
 */
#include "sdk/SquashButton.h"

#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"

void SquashButton::OnSelectionStateChanged(Engine::SelectionState state, bool instant) {
    if (instant) return;
    const bool pressed = state == Engine::SelectionState::Pressed;
    if (pressed == m_pressed) return;
    m_pressed = pressed;
    Engine::Transform& transform = GetTransform();
    // Stops the running tween first, since after a quick tap two tweens would otherwise write the
    // same scale.
    Engine::Tweens::KillAll(Engine::Handle<Engine::Object>(&transform));
    // Unscaled: an advert plays on while the game clock is paused.
    if (pressed) {
        Engine::Tweens::LocalScale(transform, 0.92f, 0.08f).SetEase(Engine::Ease::OutQuad).SetUnscaled();
    } else {
        Engine::Tweens::LocalScale(transform, 1.0f, 0.3f).SetEase(Engine::Ease::OutBack).SetUnscaled();
    }
}
