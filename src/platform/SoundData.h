#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioClip.h"

namespace Engine {
class JsonReader;
}

// A sound set: the default one is held by the data hub ("Sound Data"), and a level may bring its
// own whose pop, merge, final-merge and win clips take precedence. The file names each clip by its
// path under the content folder ("sounds/pop_01.wav"); every field is optional, so a level set
// lists only what it overrides. Clips are loaded with the set, and a clip that cannot be loaded
// rejects the file with the field's name.
class SoundData : public Engine::DataAssetOf<SoundData> {
public:
    static constexpr const char* kTypeName = "SoundData";

    void Read(Engine::JsonReader& reader) override;

    bool IsHavePopItSounds() const { return !m_popItSounds.empty(); }
    bool IsHaveWinSounds() const { return !m_popItWinSounds.empty(); }
    bool IsHaveMergeSounds() const { return !m_popItMergeSounds.empty(); }
    bool IsHaveMergeFinalSounds() const { return !m_popItMergeFinalSounds.empty(); }

    // One clip of the list, drawn uniformly on the shared generator. An empty list gives none and
    // logs an error naming the set and the list (the default set must fill all five).
    Engine::AudioClipPtr GetRandomAudioClipPopIt() const;
    Engine::AudioClipPtr GetRandomAudioClipPopItMerge() const;
    Engine::AudioClipPtr GetRandomAudioClipPopItMergeFinal() const;
    Engine::AudioClipPtr GetRandomAudioClipPopItWin() const;
    Engine::AudioClipPtr GetRandomAudioClipPopItCrystal() const;

    // None when the set leaves them out.
    const Engine::AudioClipPtr& GetClickedButtonSound() const { return m_clickedButtonSound; }
    const Engine::AudioClipPtr& GetShowSingleRewardSound() const { return m_showSingleRewardSound; }
    const Engine::AudioClipPtr& GetShowMiniShopSound() const { return m_showMiniShopSound; }
    const Engine::AudioClipPtr& GetBuySkinSound() const { return m_buySkinSound; }
    const Engine::AudioClipPtr& GetErrorBuySkinSound() const { return m_errorBuySkinSound; }
    const Engine::AudioClipPtr& GetShowSimpleDimpleLevelSound() const { return m_showSimpleDimpleLevelSound; }
    // A piece lifted off the table, and one dropped away from its place as it heads home.
    const Engine::AudioClipPtr& GetLiftSound() const { return m_liftSound; }
    const Engine::AudioClipPtr& GetWrongDropSound() const { return m_wrongDropSound; }

    // The pop clip a level gives one of its pieces (every bubble of the piece keeps it): a random
    // pop of the level's set when it has any, else none, which leaves the bubbles on the default
    // pop sound. levelSet may be none.
    static Engine::AudioClipPtr PickPieceSound(const SoundData* levelSet);

private:
    Engine::AudioClipPtr Draw(const std::vector<Engine::AudioClipPtr>& clips,
                              std::string_view listName) const;

    std::vector<Engine::AudioClipPtr> m_popItSounds;
    std::vector<Engine::AudioClipPtr> m_popItMergeSounds;
    std::vector<Engine::AudioClipPtr> m_popItCrystalSounds;
    std::vector<Engine::AudioClipPtr> m_popItMergeFinalSounds;
    std::vector<Engine::AudioClipPtr> m_popItWinSounds;
    Engine::AudioClipPtr m_liftSound;
    Engine::AudioClipPtr m_wrongDropSound;
    Engine::AudioClipPtr m_clickedButtonSound;
    Engine::AudioClipPtr m_showSingleRewardSound;
    Engine::AudioClipPtr m_showMiniShopSound;
    Engine::AudioClipPtr m_showSimpleDimpleLevelSound;
    Engine::AudioClipPtr m_buySkinSound;
    Engine::AudioClipPtr m_errorBuySkinSound;
};
