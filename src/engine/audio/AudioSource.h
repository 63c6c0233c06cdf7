#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Engine {

// Plays clips from a game object: one main clip (Play/Stop/IsPlaying; music is a looping one)
// and any number of overlapping one-shots. Volume and mute apply to everything the source is
// playing, at once; loop and pitch apply from the next Play. Disabling the source stops it.
class AudioSource : public Component {
public:
    void SetClip(std::shared_ptr<AudioClip> clip) { m_clip = std::move(clip); }
    const std::shared_ptr<AudioClip>& Clip() const { return m_clip; }

    // Restarts the main clip from the beginning.
    void Play();
    // Overlaps whatever is playing; the volume is this source's volume times the scale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot.
    void Stop();
    // The main clip only.
    bool IsPlaying() const;
    int PlayingOneShotCount() const;

    bool Mute() const { return m_mute; }
    void SetMute(bool mute);
    float Volume() const { return m_volume; }
    void SetVolume(float volume);  // clamped to 0..1
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    float Pitch() const { return m_pitch; }
    void SetPitch(float pitch);  // clamped to 0.25..4
    // Starts the main clip whenever the source becomes enabled (music, ambience).
    bool PlayOnEnable() const { return m_playOnEnable; }
    void SetPlayOnEnable(bool play) { m_playOnEnable = play; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    static constexpr std::size_t kReservedOneShots = 32;

    struct OneShot {
        VoiceId id;
        float scale;
    };
    VoiceId Start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, bool oneShot);
    void PushVolumes();
    void ForgetFinishedOneShots();

    std::shared_ptr<AudioClip> m_clip;
    VoiceId m_main = 0;
    std::vector<OneShot> m_oneShots;
    float m_volume = 1.0f;
    bool m_mute = false;
    bool m_loop = false;
    float m_pitch = 1.0f;
    bool m_playOnEnable = false;
};

}  // namespace Engine
