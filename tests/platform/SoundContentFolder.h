#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace PlatformTesting {

// A throw-away content folder for sound tests: tiny WAV clips named after what they stand for
// and the JSON files that use them. Removed when the test ends.
class SoundContentFolder {
public:
    SoundContentFolder() {
        static std::atomic<int> counter{0};
        m_root = std::filesystem::temp_directory_path() /
                 ("popfold-sounds-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_root / "sounds");
    }
    ~SoundContentFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    SoundContentFolder(const SoundContentFolder&) = delete;
    SoundContentFolder& operator=(const SoundContentFolder&) = delete;

    const std::filesystem::path& Root() const { return m_root; }

    // sounds/<name>.wav, a short blip; the clip loads under its name.
    void AddClips(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            auto clip = Engine::AudioClip::FromSamples(std::vector<std::int16_t>(400, 0), 8000, name);
            const std::vector<std::uint8_t> bytes = clip->FileBytes();
            std::ofstream(m_root / "sounds" / (std::string(name) + ".wav"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
    }

    void Write(const std::string& relativePath, const std::string& text) const {
        const std::filesystem::path file = m_root / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // A data hub whose default sound set is the given path; everything else it names is unused.
    void WriteHub(const std::string& hubPath, const std::string& soundDataPath) const {
        Write("Player Data.json", R"({"type": "PlayerData"})");
        Write(hubPath + ".json", R"({
  "type": "Game.DataManager",
  "IsEnablePuzzleBonus": false, "IsEnablePuzzleLevel": true, "editorCheck": "WithBonus",
  "stressType": "Base", "IsFreeBonusLevel": false,
  "m_levelData": "Level Data", "m_playerData": "Player Data", "m_popItSkinData": "PopIt Skin Data",
  "m_tableSkinData": "Table Skin Data", "m_SoundData": ")" +
                                     soundDataPath + R"(",
  "m_levelRewardDataBase": "Base", "m_levelRewardDataWithBonus": "Bonus",
  "m_levelRewardDataWithoutCurrency": "Without", "m_uiDataConfig": "Ui Data Config"
})");
    }

private:
    std::filesystem::path m_root;
};

}  // namespace PlatformTesting
