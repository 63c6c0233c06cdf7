#pragma once

#include "effects/framework/EffectPlayer.h"
#include "engine/core/Handle.h"

namespace Engine {
class AudioSource;
class JsonReader;
}  // namespace Engine

namespace Quillmont::Core::Effects {

// Plays the sound source on its object as an effect. Its fade moves the volume in a straight line
// from where it is to the end volume over the fade time, on game time (held while the game is
// paused) or on unscaled frame time, sets it exactly at the end and then stops when asked to.
class AudioPlayer final : public EffectPlayer {
public:
    static constexpr float kDefaultFadeTime = 1.5f;

    // Template fields: "fadeTime", "fadeRealTime", "startVolume", "endVolume", "withStop".
    void Read(Engine::JsonReader& reader);

    void SetAudioSource(Engine::AudioSource* source) { m_audioSource = source; }
    Engine::AudioSource* AudioSourceComponent() const;

    void SetFadeTime(float seconds) { m_fadeTime = seconds; }
    void SetFadeRealTime(bool realTime) { m_fadeRealTime = realTime; }
    void SetStartVolume(float volume) { m_startVolume = volume; }
    void SetEndVolume(float volume) { m_endVolume = volume; }
    void SetWithStop(bool withStop) { m_withStop = withStop; }
    float FadeTime() const { return m_fadeTime; }
    bool FadeRealTime() const { return m_fadeRealTime; }
    float StartVolume() const { return m_startVolume; }
    float EndVolume() const { return m_endVolume; }
    bool WithStop() const { return m_withStop; }

    bool IsPlaying() const override;
    bool IsLooping() const override;

    void Play(Engine::Transform* parent, const glm::vec3& position, const glm::quat& rotation) override;
    void Stop() override;
    // Fades out to silence and stops.
    void Fade() override;
    void Fade(float toVolume, bool withStop);

protected:
    Engine::Routine FadeRoutine() override;

private:
    mutable Engine::Handle<Engine::AudioSource> m_audioSource;
    float m_fadeTime = kDefaultFadeTime;
    bool m_fadeRealTime = false;
    float m_startVolume = 1.0f;
    float m_endVolume = 0.0f;
    bool m_withStop = false;
};

}  // namespace Quillmont::Core::Effects
