#pragma once
// The game booted headless onto a level of about 300 bubbles, for the play and build benchmarks.
// The shipped levels top out far below that, so the benchmarks play a level of their own: a
// content folder that mirrors the real one (links to it) except for the level catalogue, whose
// first level is the big one.

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "boot/BootScenes.h"
#include "boot/InitHelper.h"
#include "core/StoredKeys.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/time/Clock.h"

namespace BenchLevel {

inline constexpr const char* kBigLevel = "levels/bench_big";
inline constexpr float kFrame = 1.0f / 60.0f;

// A square toy of 22 x 21 cells, cut in four pieces; the cells along the cuts and the rim hold no
// dome (too near the plate's edge), which leaves about 300 bubbles.
inline std::string BigLevelJson() {
    std::string rows;
    for (int r = 0; r < 21; ++r) {
        std::string row;
        for (int c = 0; c < 22; ++c) row += (r < 10 ? (c < 11 ? 'A' : 'B') : (c < 11 ? 'C' : 'D'));
        rows += std::string(r ? ",\n    " : "    ") + "\"" + row + "\"";
    }
    return R"({
  "type": "LevelDescription",
  "name": "Bench Square",
  "outline": {"points": [[-2.2, -2.1], [2.2, -2.1], [2.2, 2.1], [-2.2, 2.1]]},
  "bubbles": {"layout": "grid", "pitch": 0.2, "radius": 0.065},
  "pieces": [
)" + rows + R"(
  ],
  "skin": {"mapping": "toy", "v": [0.167, 0.833]},
  "crystals": 5,
  "sound": "",
  "turntable": false,
  "seed": 7
})";
}

// The mirrored content folder; removed when the program ends.
class Content {
public:
    explicit Content(const std::filesystem::path& real) {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/popfold-bench-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary content folder");
        m_root = pattern;
        // Folders made, files linked, so listings recurse as they do in the real folder.
        for (auto it = fs::recursive_directory_iterator(real); it != fs::recursive_directory_iterator();
             ++it) {
            const fs::path mirror = m_root / fs::relative(it->path(), real);
            if (it->is_directory()) {
                fs::create_directories(mirror);
            } else if (it->path() != real / "levels" / "Level Data.json") {
                fs::create_symlink(it->path(), mirror);
            }
        }
        // The catalogue with its first level swapped for the big one.
        std::ifstream in(real / "levels" / "Level Data.json");
        std::string catalogue((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string first = "\"levels/level1\"";
        const auto at = catalogue.find(first);
        if (at == std::string::npos)
            throw std::runtime_error("the level catalogue does not name levels/level1");
        catalogue.replace(at, first.size(), std::string("\"") + kBigLevel + "\"");
        std::ofstream(m_root / "levels" / "Level Data.json") << catalogue;
        std::ofstream(m_root / (std::string(kBigLevel) + ".json")) << BigLevelJson();
        fs::create_directory(m_root / "data");
    }
    ~Content() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path DataFolder() const { return m_root / "data"; }

private:
    std::filesystem::path m_root;
};

// One runtime on simulated 60 fps time, reading the mirrored content.
struct Session {
    explicit Session(const Content& content) : Session(content.Root(), content.DataFolder()) {}
    // Any content folder, e.g. the real one, with the player's data in `dataFolder`.
    Session(const std::filesystem::path& contentRoot, const std::filesystem::path& dataFolder) {
        Engine::Assets::SetContentRoot(contentRoot);
        Engine::Store::Get().SetFolder(dataFolder);
        Engine::Store::Get().SetInt(StoredKeys::kPlayerLevel, 1);
    }
    // From the start-up hook into the game scene, with the catalogue's first level on the table.
    void Boot() {
        ::Game::BootScenes::Register();
        Quillmont::Core::InitHelper::Init();
        rt.Scenes().LoadSceneAsync(::Game::BootScenes::kLoading);
    }
    void Step() {
        rt.Step(kFrame);
        clock->Advance(kFrame);
    }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime rt{Engine::RuntimeOptions{.wallClock = clock}};
};

// The content folder the build points at, read once from a bare runtime.
inline std::filesystem::path RealContentRoot() {
    Engine::Runtime rt;
    return Engine::Assets::ContentRoot();
}

}  // namespace BenchLevel
