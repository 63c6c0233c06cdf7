#pragma once

#include <array>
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
    // scale: pops start at least this many seconds apart on average, the others wait their turn in
    // order. A frame longer than that may start two, so a slow frame does not drag a row out.
    static constexpr double kPopSpacing = 1.0 / 60.0;
    // A pop beyond this many waiting drops the oldest: the sound keeps up with the finger, and a
    // burst that long is a blur to the ear anyway.
    static constexpr std::size_t kMaxWaitingPops = 4;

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
    // Starts the pops that waited for a frame of their own.
    void OnLateFrame() override;

private:
    void ApplyState();
    // A pop now, or after the pops already waiting once this frame has started its share.
    void PlayPop(const Engine::AudioClipPtr& clip);
    // Starts a pop a little above or below its clip's pitch; `waited` for one that had to wait.
    void StartPop(const Engine::AudioClipPtr& clip, bool waited);
    // The oldest waiting pop, taken out of the wait; there must be one.
    Engine::AudioClipPtr TakeWaiting();
    // Whether the next pop may start now (unscaled game time, so a pause does not hold pops back).
    bool PopDue() const;

    static inline Engine::WorldInstance<AudioManager> m_instance;

    Engine::Handle<Engine::AudioSource> m_audioSource;
    Engine::Handle<Engine::AudioSource> m_bgm;
    bool m_isSound = true;
    bool m_isVibro = true;
    const SoundData* m_soundData = nullptr;  // owned by the asset store
    std::minstd_rand m_popPitch{20261223};
    double m_nextPop = 0.0;  // when the next pop may start
    // A ring of pops waiting to start, oldest at m_waitingFirst.
    std::array<Engine::AudioClipPtr, kMaxWaitingPops> m_waiting;
    std::size_t m_waitingFirst = 0;
    std::size_t m_waitingCount = 0;
    bool m_soundDataTried = false;
    bool m_reportedNoSoundData = false;
};
