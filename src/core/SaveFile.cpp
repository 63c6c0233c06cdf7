/*
 * Packs a payload into one checksummed byte string and swaps it onto disk, and hands it back only
 * after the layers of the format have been checked one by one. Writing builds the whole file in
 * memory first, so the checksum can cover all that precedes it; reading loads the whole file and
 * works by offsets into it. The failures tested for are logged and reported through an empty or
 * false result. Nothing is remembered between calls.
 */
#include "core/SaveFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Store.h"

namespace Quillmont::Core {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "QMSV";
// The magic is at offset 0, the version at 4 and the tag length at 6, so the tag starts at 8. The
// payload length is not counted here because its position depends on the tag.
constexpr std::size_t kFixedHeader = 4 + 2 + 2;  // magic, version, tag length
constexpr std::size_t kChecksumSize = 8;

// Bytes are taken as unsigned char so that values above 0x7f are not sign-extended into the hash.
// The product wraps modulo 2^64, which unsigned arithmetic guarantees.
std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Appends the low byte first: 300 in two bytes becomes 0x2c, 0x01. Higher bits that do not fit are
// dropped silently, so callers must bound the value beforehand.
void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Does no bounds check: the caller must already know that at + bytes lies within the input.
std::uint64_t GetLittleEndian(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    }
    return value;
}

void Fail(const std::string& path, const std::string& why) {
    Engine::Log::Error("SaveSystem: " + path + " " + why);
}

}  // namespace

std::string SaveFile::MissingFileMessage(const std::string& path) {
    return "!!!!!!!!!!! no file found by path: " + path + " !!!!!!!!!!!!!!!!";
}

// Works without a running Runtime too, by falling back to the default folder.
fs::path SaveFile::PersistentDataFolder() {
    // The store may have been pointed elsewhere before it opened; its file says where it really is.
    if (Engine::Runtime::TryCurrent()) {
        const fs::path& storeFile = Engine::Store::Get().Values().FilePath();
        if (!storeFile.empty()) return storeFile.parent_path();
    }
    return Engine::KeyValueStore::DefaultFolder(Engine::Store::UserDataFolder());
}

std::optional<std::string> SaveFile::PathFor(std::string_view name, std::string_view extension) {
    const auto refuse = [&](const char* why) -> std::optional<std::string> {
        Engine::Log::Error("SaveSystem: refusing the save name \"" + std::string(name) + "\": " + why);
        return std::nullopt;
    };
    if (name.empty()) return refuse("it is empty");
    if (name.find_first_of("/\\") != std::string_view::npos) return refuse("it holds a path separator");
    // Stricter than path rules need: a harmless name such as "a..b" is refused as well.
    if (name.find("..") != std::string_view::npos) return refuse("it holds \"..\"");
    if (name.find('\0') != std::string_view::npos) return refuse("it holds a NUL character");
    // Only the name has been checked; the extension is appended as given, so it must come from
    // code, not from input.
    return PersistentDataFolder().string() + "/" + std::string(name) + std::string(extension);
}

bool SaveFile::Write(const std::string& path, std::string_view typeTag, std::string_view payload) {
    // These are the largest values the u16 and u32 length fields hold. A longer tag or payload
    // would have its length cut off and the file could not be read back.
    if (typeTag.size() > 0xffff || payload.size() > 0xffffffffu) {
        Fail(path, "not written: the object is too large for the save format");
        return false;
    }
    std::string bytes;
    bytes.reserve(kFixedHeader + typeTag.size() + 4 + payload.size() + kChecksumSize);
    bytes += kMagic;
    PutLittleEndian(bytes, kVersion, 2);
    PutLittleEndian(bytes, typeTag.size(), 2);
    bytes += typeTag;
    PutLittleEndian(bytes, payload.size(), 4);
    bytes += payload;
    // The hash is computed before the call appends anything, so it covers exactly the bytes in
    // front of it. A 1-byte tag with a 2-byte payload gives 8 + 1 + 4 + 2 + 8 = 23 bytes.
    PutLittleEndian(bytes, Fnv1a(bytes), 8);

    const fs::path target(path);
    // Kept in the target's own folder, so the rename below need not cross file systems. A leftover
    // from an interrupted write is truncated and reused.
    const fs::path temporary(path + ".writing");
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
        Fail(path, "not written: cannot create its folder (" + ec.message() + ")");
        return false;
    }
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk may show up only here; the stream must be
        // tested after it. A failed open is caught by the same test.
        out.close();
        if (!out) {
            // The type is checked first because remove would also delete an empty folder that
            // happens to have this name.
            if (fs::is_regular_file(temporary, ec)) fs::remove(temporary, ec);
            Fail(path, "not written: the file cannot be written");
            return false;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        // A separate code keeps the rename's error in ec for the message below.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        Fail(path, "not written: cannot replace the old file (" + ec.message() + ")");
        return false;
    }
    return true;
}

std::optional<std::string> SaveFile::Read(const std::string& path, std::string_view typeTag) {
    std::error_code ec;
    // A folder at this path, or a path that cannot be examined, is reported as missing too.
    if (!fs::is_regular_file(path, ec)) {
        Engine::Log::Error(MissingFileMessage(path));
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) {
        Fail(path, "cannot be read");
        return std::nullopt;
    }
    const std::string_view view(bytes);
    // Tested before the header length, so a short foreign file is called foreign rather than
    // truncated.
    if (view.size() < kMagic.size() || view.substr(0, kMagic.size()) != kMagic) {
        Fail(path, "is not a save file");
        return std::nullopt;
    }
    if (view.size() < kFixedHeader) {
        Fail(path, "is truncated");
        return std::nullopt;
    }
    const auto version = GetLittleEndian(view, 4, 2);
    // Only an exact match passes; raising kVersion makes existing saves unreadable unless a
    // conversion is added here.
    if (version != kVersion) {
        Fail(path,
             "has save format version " + std::to_string(version) + ", expected " + std::to_string(kVersion));
        return std::nullopt;
    }
    const std::size_t tagSize = GetLittleEndian(view, 6, 2);
    // Each length must be known to lie inside the file before it is read, hence the size checks in
    // stages. The 4 is the payload length field.
    const std::size_t payloadAt = kFixedHeader + tagSize + 4;
    if (view.size() < payloadAt) {
        Fail(path, "is truncated");
        return std::nullopt;
    }
    const std::size_t payloadSize = GetLittleEndian(view, kFixedHeader + tagSize, 4);
    const std::size_t checksumAt = payloadAt + payloadSize;
    // Together with the next check this demands an exact size. With a 1-byte tag and a 2-byte
    // payload, payloadAt is 13, checksumAt is 15 and the file must have 23 bytes.
    if (view.size() < checksumAt + kChecksumSize) {
        Fail(path, "is truncated");
        return std::nullopt;
    }
    if (view.size() > checksumAt + kChecksumSize) {
        Fail(path, "is damaged: unexpected bytes after the saved object");
        return std::nullopt;
    }
    // Verified before the tag is compared, so a corrupted tag is reported as damage and not as
    // another type.
    if (GetLittleEndian(view, checksumAt, 8) != Fnv1a(view.substr(0, checksumAt))) {
        Fail(path, "is damaged: its checksum does not match");
        return std::nullopt;
    }
    const std::string_view storedTag = view.substr(kFixedHeader, tagSize);
    if (storedTag != typeTag) {
        Fail(path, "holds a " + std::string(storedTag) + ", not a " + std::string(typeTag));
        return std::nullopt;
    }
    // Copied out because the view points into the local buffer.
    return std::string(view.substr(payloadAt, payloadSize));
}

}  // namespace Quillmont::Core
