#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmont::Core {

// The byte format of SaveSystem files. Little-endian:
//   "QMSV"                      magic
//   u16 version                 kVersion
//   u16 n, n bytes              type tag: which C++ type wrote the file
//   u32 m, m bytes              payload (the object's JSON)
//   u64                         FNV-1a of every byte before it
// Nothing follows. A file is only handed back to the type that wrote it, whole and unchanged.
class SaveFile {
public:
    static constexpr std::uint16_t kVersion = 1;

    // Where a save called name lives: <persistent data folder>/<name><extension>. None (and an
    // error) for a name that could point elsewhere: empty, a path separator, "..", or a NUL.
    static std::optional<std::string> PathFor(std::string_view name, std::string_view extension);

    // The folder the key-value store lives in.
    static std::filesystem::path PersistentDataFolder();

    // Replaces the file as a whole (written beside it, then renamed over it), so a failed write
    // leaves the previous save intact. Logs and returns false on failure.
    static bool Write(const std::string& path, std::string_view typeTag, std::string_view payload);

    // The payload of a file written by Write with the same tag. None, with an error naming the
    // path, when the file is missing, foreign, damaged, truncated, or written for another tag.
    static std::optional<std::string> Read(const std::string& path, std::string_view typeTag);

    // The text logged for a missing file.
    static std::string MissingFileMessage(const std::string& path);
};

}  // namespace Quillmont::Core
