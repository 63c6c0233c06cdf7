#pragma once

#include <cstddef>
#include <random>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"

class SoundData;

// The game's one sound player and the keeper of the player's sound and vibration settings.
// Effects are one-shots on the audio source of the manager's own object, so they overlap freely;
// switching sound off mutes that source and the music source together. The clips come from the
// data hub's default sound set; the level-aware overloads let a level's own set take precedence.
// The game scene's installer binds it in the service container, so screens have it injected;
// gameplay plays through Instance(), which finds the manager created last in this world.
class AudioManager : public Engine::Component {
public:
    // A ready-made manager: effects source, a looping music child "BGM" and the manager itself.
    static constexpr const char* kTemplatePath = "Prefabs/Audio Manager";
    static constexpr const char* kMusicClipPath = "sounds/music_loop.wav";
    static constexpr float kMusicVolume = 0.6f;
    // Every pop plays up to this much above or below its clip's pitch (a fraction of 1).
    static constexpr float kPopPitchJitter = 0.05f;
    // A fast swipe pops several bubbles in one frame, and pops started together add up past full
    // scale. Every pop still starts at once, in the frame it was made, and none is dropped: a pop
    // takes the headroom the pops still ringing leave. Their loudness is reckoned as each pop's
    // volume decaying with the pops' time constant; a new pop plays at the headroom less that, at
    // full volume at most and never below the floor, so a row popped at a finger's pace plays
    // whole and a burst sounds as a burst, not as a clipped crackle.
    static constexpr float kPopHeadroom = 2.0f;        // in pops at full volume (our pops peak near -8 dB)
    static constexpr double kPopDecaySeconds = 0.022;  // a pop's loudness falls by e in this time
    static constexpr float kPopMinVolume = 0.2f;       // a pop in the thickest burst is still heard

    // None until a manager is created, and again once it is destroyed.
    static AudioManager* Instance() { return m_instance.Get(); }

    // The stored settings ("GameSetting_Sound", "GameSetting_Vibro"; absent reads as on). Every
    // read goes to the store; a write applies both settings at once, then stores 1 or 0.
    bool IsSound();
    void SetIsSound(bool value);
    bool IsVibro();
    void SetIsVibro(bool value);

    // One-shots with the clips of the default set.
    void PlaySoundClickedButton();
    void PlaySoundShowSingleReward();
    void PlaySoundMiniShop();
    void PlaySoundBuySkin();
    void PlaySoundErrorBuySkin();
    void PlaySoundShowSimpleDimple();
    void PlaySoundLift();
    void PlaySoundWrongDrop();
    void PlaySoundPopIt();
    void PlaySoundPopItMerge();
    void PlaySoundPopItMergeFinal();
    void PlaySoundPopItWin();
    void PlaySoundPopItCrystal();
    void PlaySound(const Engine::AudioClipPtr& clip);
    // A uniformly drawn clip of the list; an empty list plays nothing and logs an error.
    void PlayRandomSound(const std::vector<Engine::AudioClipPtr>& clips);

    // A level's choice of sounds: its own set (none for a level without one) where it has clips of
    // that kind, else the default set. A bubble plays its piece's clip, or a fresh default pop.
    void PlaySoundPopIt(const Engine::AudioClipPtr& bubbleClip);
    void PlaySoundPopItMerge(const SoundData* levelSet);
    void PlaySoundPopItMergeFinal(const SoundData* levelSet);
    void PlaySoundPopItWin(const SoundData* levelSet);

    // The data hub's sound set; none (and one error per manager) while the hub is not loaded, and
    // none for good once the hub's set has failed to load: it is tried once.
    const SoundData* DefaultSoundData();

    // The music source of the layout; it takes the current sound setting at once.
    void SetBgm(Engine::AudioSource* bgm);
    Engine::AudioSource* Bgm() const { return m_bgm.Get(); }
    Engine::AudioSource* EffectsSource() const { return m_audioSource.Get(); }

protected:
    void OnCreated() override;

private:
    void ApplyState();
    // Starts a pop a little above or below its clip's pitch, at the volume the ringing pops leave.
    void PlayPop(const Engine::AudioClipPtr& clip);

    static inline Engine::WorldInstance<AudioManager> m_instance;

    Engine::Handle<Engine::AudioSource> m_audioSource;
    Engine::Handle<Engine::AudioSource> m_bgm;
    bool m_isSound = true;
    bool m_isVibro = true;
    const SoundData* m_soundData = nullptr;  // owned by the asset store
    std::minstd_rand m_popPitch{20261223};
    // The ringing pops' loudness as of m_popLoudnessAt (unscaled seconds), in full-volume pops.
    double m_popLoudness = 0.0;
    double m_popLoudnessAt = 0.0;
    bool m_soundDataTried = false;
    bool m_reportedNoSoundData = false;
};
