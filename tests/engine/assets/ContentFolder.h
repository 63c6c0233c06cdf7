/*
 * Gives a test its own content folder on disk, filled through Write and removed with the object.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace Engine::Testing {

// A throwaway content root, <temp>/popfold-assets-<pid>-<n>/content, so messages read
// "content/<path>.json" as they do in the game.
class ContentFolder {
public:
    // The process id separates test programs running side by side, the counter separates folders
    // within one.
    ContentFolder()
        : m_base(std::filesystem::temp_directory_path() /
                 ("popfold-assets-" + std::to_string(::getpid()) + "-" + std::to_string(NextId()))),
          m_root(m_base / "content") {
        std::filesystem::create_directories(m_root);
    }
    ~ContentFolder() {
        // The error_code overload does not throw on a failed removal, as a destructor must not.
        std::error_code ec;
        std::filesystem::remove_all(m_base, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const std::filesystem::path& Root() const { return m_root; }

    // relativeFile includes the extension: Write("levels/level1.json", "{...}").
    void Write(std::string_view relativeFile, std::string_view text) const {
        // Must not start with a slash: joining an absolute path would discard m_root.
        auto file = m_root / relativeFile;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

private:
    static int NextId() {
        static std::atomic<int> next{0};
        return next++;
    }

    std::filesystem::path m_base;
    std::filesystem::path m_root;
};

}  // namespace Engine::Testing
