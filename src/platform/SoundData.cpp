/*
 * Loads a sound set from JSON and draws random clips from its lists. Read fills five lists and
 * eight single clips through the helpers below, which log a sound that fails to load and carry on.
 * The getters for the lists share Draw, which copes with an empty list by logging an error and
 * returning null. Players of these sounds must therefore expect a null clip.
 */
#include "platform/SoundData.h"

#include <string>

#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

POPFOLD_DATA_ASSET(SoundData, SoundData::kTypeName)

namespace {

// A clip named by its path under the content folder; the path may not leave that folder. A sound
// file that does not load mutes only that sound: the error names the field and the file, and the
// set keeps every other sound.
Engine::AudioClipPtr ReadClip(const Engine::JsonReader& field) {
    const std::string path = field.String();
    const std::optional<std::string> normalized = Engine::NormalizeAssetPath(path);
    // The next line dereferences the optional, so this relies on Error not returning.
    if (!normalized) field.Error("\"" + path + "\" is not a path inside the content folder");
    Engine::AudioClipPtr clip = Engine::AudioClip::Load(Engine::Assets::ContentRoot() / *normalized);
    if (!clip) {
        Engine::Log::Error(field.File() + ": " + field.Location() + ": cannot load the sound \"" + path +
                           "\" (see the warning before this one); that sound stays silent");
    }
    return clip;
}

// A missing field gives an empty list. Clips that fail to load are left out, so a list holds no
// null entries: three names with one bad file give two clips. If all fail, the set looks as if it
// had no such list.
std::vector<Engine::AudioClipPtr> ReadClips(const Engine::JsonReader& reader, std::string_view name) {
    std::vector<Engine::AudioClipPtr> clips;
    if (auto field = reader.Optional(name)) {
        for (Engine::JsonReader element : field->Array()) {
            if (Engine::AudioClipPtr clip = ReadClip(element)) clips.push_back(std::move(clip));
        }
    }
    return clips;
}

// Null means either that the field is absent or that its file did not load; only the second case
// logs an error.
Engine::AudioClipPtr ReadOptionalClip(const Engine::JsonReader& reader, std::string_view name) {
    auto field = reader.Optional(name);
    return field ? ReadClip(*field) : nullptr;
}

}  // namespace

// The JSON keys equal the member names, and Draw's errors use the same names, so a logged list can
// be found directly in the file. Renaming a key here breaks existing sets without an error,
// because a missing field is allowed.
void SoundData::Read(Engine::JsonReader& reader) {
    m_popItSounds = ReadClips(reader, "m_popItSounds");
    m_popItMergeSounds = ReadClips(reader, "m_popItMergeSounds");
    m_popItCrystalSounds = ReadClips(reader, "m_popItCrystalSounds");
    m_popItMergeFinalSounds = ReadClips(reader, "m_popItMergeFinalSounds");
    m_popItWinSounds = ReadClips(reader, "m_popItWinSounds");
    m_clickedButtonSound = ReadOptionalClip(reader, "m_clickedButtonSound");
    m_showSingleRewardSound = ReadOptionalClip(reader, "m_showSingleRewardSound");
    m_showMiniShopSound = ReadOptionalClip(reader, "m_showMiniShopSound");
    m_showSimpleDimpleLevelSound = ReadOptionalClip(reader, "m_showSimpleDimpleLevelSound");
    m_buySkinSound = ReadOptionalClip(reader, "m_buySkinSound");
    m_errorBuySkinSound = ReadOptionalClip(reader, "m_errorBuySkinSound");
    m_liftSound = ReadOptionalClip(reader, "m_liftSound");
    m_wrongDropSound = ReadOptionalClip(reader, "m_wrongDropSound");
}

Engine::AudioClipPtr SoundData::Draw(const std::vector<Engine::AudioClipPtr>& clips,
                                     std::string_view listName) const {
    if (clips.empty()) {
        Engine::Log::Error("SoundData \"" + Path() + "\": no clips in " + std::string(listName));
        return nullptr;
    }
    // Relies on Range leaving out its upper bound: with 3 clips the index is 0, 1 or 2.
    return clips[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))];
}

Engine::AudioClipPtr SoundData::GetRandomAudioClipPopIt() const {
    return Draw(m_popItSounds, "m_popItSounds");
}

Engine::AudioClipPtr SoundData::GetRandomAudioClipPopItMerge() const {
    return Draw(m_popItMergeSounds, "m_popItMergeSounds");
}

Engine::AudioClipPtr SoundData::GetRandomAudioClipPopItMergeFinal() const {
    return Draw(m_popItMergeFinalSounds, "m_popItMergeFinalSounds");
}

Engine::AudioClipPtr SoundData::GetRandomAudioClipPopItWin() const {
    return Draw(m_popItWinSounds, "m_popItWinSounds");
}

Engine::AudioClipPtr SoundData::GetRandomAudioClipPopItCrystal() const {
    return Draw(m_popItCrystalSounds, "m_popItCrystalSounds");
}

Engine::AudioClipPtr SoundData::PickPieceSound(const SoundData* levelSet) {
    // Checked before drawing because a level set without pop sounds is normal, and Draw would log
    // an error for the empty list.
    if (!levelSet || !levelSet->IsHavePopItSounds()) return nullptr;
    return levelSet->GetRandomAudioClipPopIt();
}
