/*
 * Plays the game's effects and music and passes the stored sound and vibration settings on to the
 * sources and to VibroManager. A request for a named sound fetches the default set on first need,
 * takes a clip from it and ends in PlaySound or, for pops, in PlayPop; both play one-shots on the
 * same effects source. The overloads that take a level's set first choose between that set and the
 * default. OnCreated has to run before any effect can be heard, because the effects source handle
 * is empty until then.
 */
#include "platform/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "core/StoredFlags.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "platform/SoundData.h"
#include "platform/VibroManager.h"

namespace {

Engine::GameObject& BuildAudioManager(Engine::Runtime& runtime) {
    Engine::GameObject& root = runtime.CreateGameObject("AudioManager");
    // Added before the manager, whose OnCreated looks for a source on this object and adds one
    // itself when it finds none.
    root.AddComponent<Engine::AudioSource>();

    // Set up while inactive, so the music starts once, when everything is in place.
    Engine::GameObject& music = runtime.CreateGameObject("BGM", &root.GetTransform());
    music.SetActive(false);
    auto& bgm = music.AddComponent<Engine::AudioSource>();
    bgm.SetClip(Engine::AudioClip::Load(Engine::Assets::ContentRoot() / AudioManager::kMusicClipPath));
    bgm.SetLoop(true);
    bgm.SetVolume(AudioManager::kMusicVolume);
    bgm.SetPlayOnEnable(true);
    music.SetActive(true);

    // SetBgm mutes the music according to the sound flag the manager holds at that moment, so the
    // music follows the setting without waiting for the next change.
    root.AddComponent<AudioManager>().SetBgm(&bgm);
    return root;
}

// The variable exists for its initialiser, which registers the builder at start-up; nothing reads
// the value.
[[maybe_unused]] const bool kTemplateRegistered = [] {
    Engine::Assets::RegisterTemplate(AudioManager::kTemplatePath, &BuildAudioManager);
    return true;
}();

}  // namespace

void AudioManager::OnCreated() {
    m_instance.Set(this);
    Engine::AudioSource* source = GetComponent<Engine::AudioSource>();
    // A layout that forgot the effects source still gets sound rather than a silent game.
    if (!source) source = &GetGameObject().AddComponent<Engine::AudioSource>();
    m_audioSource = Engine::Handle<Engine::AudioSource>(source);
    // The return values are dropped on purpose: both getters refresh their cached field from the
    // store, and ApplyState works from those fields. Without these calls it would apply the
    // defaults, which are on.
    IsSound();
    IsVibro();
    ApplyState();
}

bool AudioManager::IsSound() {
    m_isSound = StoredFlags::Read(StoredKeys::kGameSettingSound, true);
    return m_isSound;
}

void AudioManager::SetIsSound(bool value) {
    m_isSound = value;
    // ApplyState pushes both settings, so the vibration state goes out again here from its cached
    // field, not from a fresh read of the store.
    ApplyState();
    StoredFlags::Write(StoredKeys::kGameSettingSound, value);
}

bool AudioManager::IsVibro() {
    m_isVibro = StoredFlags::Read(StoredKeys::kGameSettingVibro, true);
    return m_isVibro;
}

void AudioManager::SetIsVibro(bool value) {
    m_isVibro = value;
    ApplyState();
    StoredFlags::Write(StoredKeys::kGameSettingVibro, value);
}

void AudioManager::ApplyState() {
    // Either source may be absent and is then skipped; a music source that arrives later gets its
    // mute state from SetBgm.
    if (auto* source = m_audioSource.Get()) source->SetMute(!m_isSound);
    if (auto* bgm = m_bgm.Get()) bgm->SetMute(!m_isSound);
    VibroManager::ChangeState(m_isVibro);
}

void AudioManager::SetBgm(Engine::AudioSource* bgm) {
    m_bgm = Engine::Handle<Engine::AudioSource>(bgm);
    if (bgm) bgm->SetMute(!m_isSound);
}

const SoundData* AudioManager::DefaultSoundData() {
    if (m_soundData) return m_soundData;
    // A set that fails to load is tried once: every pop would otherwise read and decode it again.
    const Game::DataManager* hub = Game::DataManager::Instance();
    // The flag is set once a hub exists, so calls made before that do not use up the single
    // attempt and a later one can still load the set. The error has its own flag, so an early
    // report does not block that load.
    if (hub && !m_soundDataTried) {
        m_soundDataTried = true;
        m_soundData = Engine::Assets::Load<SoundData>(hub->SoundDataPath());
    }
    if (!m_soundData && !m_reportedNoSoundData) {
        m_reportedNoSoundData = true;
        Engine::Log::Error(
            "AudioManager: no default sound set (the data hub is not loaded or its "
            "m_SoundData cannot be read)");
    }
    return m_soundData;
}

void AudioManager::PlaySound(const Engine::AudioClipPtr& clip) {
    // A sound whose file did not load was reported with its set and stays silent.
    if (!clip) return;
    if (auto* source = m_audioSource.Get()) source->PlayOneShot(clip);
}

// A row of pops from a handful of clips sounds canned at one pitch. The draw comes from the
// manager's own generator, so sound never shifts the shared random sequence the levels use.
void AudioManager::PlayPop(const Engine::AudioClipPtr& clip) {
    Engine::AudioSource* source = m_audioSource.Get();
    if (!source) return;
    // Unscaled game time, so a pause or a slow-motion moment does not change what a burst leaves.
    const double now = Engine::Time::UnscaledTimeSinceStart();
    // Brings the running sum up to the present: a loudness of 1.0 left 22 ms ago counts as about
    // 0.37 now. The max keeps a negative time step from making the sum grow.
    m_popLoudness *= std::exp(-std::max(0.0, now - m_popLoudnessAt) / kPopDecaySeconds);
    m_popLoudnessAt = now;
    // Three pops in one frame after silence: the first gets 2.0 - 0, clamped to 1.0; the second
    // 2.0 - 1.0 = 1.0; the third 2.0 - 2.0 = 0, raised to the floor of 0.2. If the third comes 10
    // ms later, the sum has decayed to about 1.27 and it plays at about 0.73. A pop's own volume
    // is added afterwards, so it never counts against itself.
    const float volume = std::clamp(kPopHeadroom - static_cast<float>(m_popLoudness), kPopMinVolume, 1.0f);
    m_popLoudness += volume;

    // The pitch belongs to the shared source, so it is saved here and put back after the shot.
    // Otherwise the factor of 0.95 to 1.05 would build up from pop to pop and carry over to the
    // other effects.
    const float pitch = source->Pitch();
    std::uniform_real_distribution<float> jitter(1.0f - kPopPitchJitter, 1.0f + kPopPitchJitter);
    source->SetPitch(pitch * jitter(m_popPitch));
    source->PlayOneShot(clip, volume);
    source->SetPitch(pitch);
}

void AudioManager::PlayRandomSound(const std::vector<Engine::AudioClipPtr>& clips) {
    if (clips.empty()) {
        Engine::Log::Error("AudioManager: PlayRandomSound without clips");
        return;
    }
    // Draws from Engine::Random, unlike PlayPop, which has its own generator; the empty list is
    // turned away above because it has no index to draw.
    PlaySound(clips[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

void AudioManager::PlaySoundClickedButton() {
    if (const SoundData* set = DefaultSoundData()) PlaySound(set->GetClickedButtonSound());
}

void AudioManager::PlaySoundShowSingleReward() {
    if (const SoundData* set = DefaultSoundData()) PlaySound(set->GetShowSingleRewardSound());
}

void AudioManager::PlaySoundMiniShop() {
    if (const SoundData* set = DefaultSoundData()) PlaySound(set->GetShowMiniShopSound());
}

void AudioManager::PlaySoundBuySkin() {
    if (const SoundData* set = DefaultSoundData()) PlaySound(set->GetBuySkinSound());
}

void AudioManager::PlaySoundErrorBuySkin() {
    if (const SoundData* set = DefaultSoundData()) PlaySound(set->GetErrorBuySkinSound());
}

void AudioManager::PlaySoundLift() {
    if (const SoundData* set = DefaultSoundData()) PlaySound(set->GetLiftSound());
}

void AudioManager::PlaySoundWrongDrop() {
    if (const SoundData* set = DefaultSoundData()) PlaySound(set->GetWrongDropSound());
}

void AudioManager::PlaySoundShowSimpleDimple() {
    if (const SoundData* set = DefaultSoundData()) PlaySound(set->GetShowSimpleDimpleLevelSound());
}

// An empty default list has already been reported by the set; nothing plays then.
void AudioManager::PlaySoundPopIt() {
    if (const SoundData* set = DefaultSoundData()) {
        // The clip is tested here because PlayPop does not test it and would count a silent pop in
        // the burst loudness.
        if (auto clip = set->GetRandomAudioClipPopIt()) PlayPop(clip);
    }
}

void AudioManager::PlaySoundPopItMerge() {
    if (const SoundData* set = DefaultSoundData()) {
        if (auto clip = set->GetRandomAudioClipPopItMerge()) PlaySound(clip);
    }
}

void AudioManager::PlaySoundPopItMergeFinal() {
    if (const SoundData* set = DefaultSoundData()) {
        if (auto clip = set->GetRandomAudioClipPopItMergeFinal()) PlaySound(clip);
    }
}

void AudioManager::PlaySoundPopItWin() {
    if (const SoundData* set = DefaultSoundData()) {
        if (auto clip = set->GetRandomAudioClipPopItWin()) PlaySound(clip);
    }
}

void AudioManager::PlaySoundPopItCrystal() {
    if (const SoundData* set = DefaultSoundData()) {
        if (auto clip = set->GetRandomAudioClipPopItCrystal()) PlaySound(clip);
    }
}

void AudioManager::PlaySoundPopIt(const Engine::AudioClipPtr& bubbleClip) {
    if (bubbleClip) {
        // Both branches lead to PlayPop, so a piece's own clip and a default pop share one
        // loudness sum and one pitch variation.
        PlayPop(bubbleClip);
    } else {
        PlaySoundPopIt();
    }
}

void AudioManager::PlaySoundPopItMerge(const SoundData* levelSet) {
    // Asking whether the set has such clips comes before the draw, so a level set without merge
    // sounds falls back to the default set, just as a null set does.
    if (levelSet && levelSet->IsHaveMergeSounds()) {
        PlaySound(levelSet->GetRandomAudioClipPopItMerge());
    } else {
        PlaySoundPopItMerge();
    }
}

void AudioManager::PlaySoundPopItMergeFinal(const SoundData* levelSet) {
    if (levelSet && levelSet->IsHaveMergeFinalSounds()) {
        PlaySound(levelSet->GetRandomAudioClipPopItMergeFinal());
    } else {
        PlaySoundPopItMergeFinal();
    }
}

void AudioManager::PlaySoundPopItWin(const SoundData* levelSet) {
    if (levelSet && levelSet->IsHaveWinSounds()) {
        PlaySound(levelSet->GetRandomAudioClipPopItWin());
    } else {
        PlaySoundPopItWin();
    }
}
