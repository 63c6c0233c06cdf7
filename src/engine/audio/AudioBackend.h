#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Engine {

// One sound started by a source. Ids come from AudioSystem and are never reused, so a stale id
// simply reads as not playing.
using VoiceId = std::uint64_t;

struct VoiceRequest {
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1, already including a one-shot's scale
    bool muted = false;
    bool loop = false;
    float pitch = 1.0f;  // playback rate; changes the length as well
    bool oneShot = false;
    std::string sourceName;  // the game object, for logs and tests
};

// Where sounds go. The headless backend only keeps count; the SDL one mixes them to the device.
// Every call is made from the game's thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // False when the sound could not start (no clip, no free channel, decoding failed).
    virtual bool Play(VoiceId id, const VoiceRequest& request) = 0;
    virtual void Stop(VoiceId id) = 0;
    virtual void StopAll() = 0;
    virtual bool IsPlaying(VoiceId id) const = 0;
    virtual void SetVolume(VoiceId id, float volume, bool muted) = 0;
    // Scales every voice; for the game's sound setting.
    virtual void SetMasterVolume(float volume) = 0;
    // Holds every voice where it is (the app in the background).
    virtual void SetPaused(bool paused) = 0;
    // Once per frame with the frame's unscaled seconds.
    virtual void Update(float unscaledDeltaSeconds) = 0;
};

}  // namespace Engine
