#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationMixer.h"
#include "engine/anim/AnimationPlayhead.h"

namespace Engine {

class Animation;

// One clip of an Animation with its playback settings. Owned by the Animation; a pointer to it
// stays valid until its clip is removed or the Animation is destroyed.
class AnimationState {
public:
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const std::string& Name() const { return m_name; }
    // Position in the Animation, in the order clips were added.
    int Index() const { return m_index; }
    const AnimationClip& Clip() const { return *m_clip; }
    const std::shared_ptr<const AnimationClip>& SharedClip() const { return m_clip; }
    float Length() const { return m_clip->Length(); }

    bool IsPlaying() const { return m_playing; }

    // Seconds since the start, unwrapped: a looping clip's time keeps growing past its length.
    float Time() const { return static_cast<float>(m_playhead.Time()); }
    // A jump: events between are not fired, one exactly at `seconds` fires on the next frame.
    void SetTime(float seconds);
    // Time over length (1.5 is halfway through a looping clip's second pass).
    float NormalizedTime() const;
    void SetNormalizedTime(float normalized);

    // Multiplies the frame time; negative plays backwards (a Once clip then ends at 0).
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    // Share in the blend when several playing clips animate one property (see AnimationMixer).
    // A weight of 0 still advances and fires events but writes nothing.
    float Weight() const { return m_weight; }
    void SetWeight(float weight) { m_weight = weight; }
    // The clip's own mode unless changed here.
    ClipWrapMode WrapMode() const { return m_wrapMode; }
    void SetWrapMode(ClipWrapMode mode) { m_wrapMode = mode; }
    // Advance with unscaled frame time (keeps running while the game is paused by time scale 0).
    bool UsesUnscaledTime() const { return m_unscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { m_unscaledTime = unscaled; }

private:
    friend class Animation;

    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip, int index);
    float LocalTime() const { return m_clip->LocalTime(m_playhead.Time(), m_wrapMode); }

    std::string m_name;
    std::shared_ptr<const AnimationClip> m_clip;
    int m_index;
    AnimationPlayhead m_playhead;
    AnimationMixer::ClipBinding m_binding;
    float m_speed = 1.0f;
    float m_weight = 1.0f;
    ClipWrapMode m_wrapMode;
    bool m_unscaledTime = false;
    bool m_playing = false;
    bool m_endPending = false;  // a Once clip reached its end this frame; stops after this frame's pose
    bool m_removed = false;
    // Bumped by every start, stop and jump, so events still being fired from before stop.
    std::uint64_t m_generation = 0;
};

}  // namespace Engine
