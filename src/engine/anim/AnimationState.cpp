/*
 * Covers construction, jumps and the conversion between seconds and fractions of the clip length.
 */
#include "engine/anim/AnimationState.h"

#include <utility>

namespace Engine {

// The clip must not be null: its wrap mode is read here.
AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip, int index)
    : m_name(std::move(name)), m_clip(std::move(clip)), m_index(index), m_wrapMode(m_clip->WrapMode()) {}

void AnimationState::SetTime(float seconds) {
    m_playhead.SetTime(seconds);
    m_endPending = false;
    ++m_generation;
}

float AnimationState::NormalizedTime() const {
    const float length = Length();
    // A clip of length 0 counts as finished once its time is above 0.
    return length > 0.0f ? Time() / length : (m_playhead.Time() > 0.0 ? 1.0f : 0.0f);
}

void AnimationState::SetNormalizedTime(float normalized) {
    SetTime(normalized * Length());
}

}  // namespace Engine
