/*
 * Tests typed save files on disk: an object is saved under a short name, becomes a .quillmont file
 * in the data folder and is loaded back as an optional. Around that round trip the tests alter the
 * file's bytes, its type or its name, and expect an empty result plus a logged error instead of an
 * exception. Several tests touch the same file directly, so the fixture's paths must match those
 * SaveSystem uses. The fixture removes its files after each test.
 */
#include "core/SaveSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace SaveSystemTesting {

struct Album {
    std::string title;
    int pages = 0;
    bool operator==(const Album&) const = default;
};
// Like the other conversion functions here, it must share its type's namespace for the JSON
// library to find it.
void to_json(nlohmann::json& j, const Album& a) {
    j = {{"title", a.title}, {"pages", a.pages}};
}
void from_json(const nlohmann::json& j, Album& a) {
    j.at("title").get_to(a.title);
    j.at("pages").get_to(a.pages);
}

// The same fields under another type: its files are not Albums.
struct Sketchbook {
    std::string title;
    int pages = 0;
};
void to_json(nlohmann::json& j, const Sketchbook& s) {
    j = {{"title", s.title}, {"pages", s.pages}};
}
void from_json(const nlohmann::json& j, Sketchbook& s) {
    j.at("title").get_to(s.title);
    j.at("pages").get_to(s.pages);
}

// A type that names its files itself keeps them across a rename.
struct OldAlbumName {
    // Matches the constant in NewAlbumName, so a file written as one type can be read as the
    // other.
    static constexpr std::string_view kSaveTypeName = "Album";
    int pages = 0;
};
struct NewAlbumName {
    static constexpr std::string_view kSaveTypeName = "Album";
    int pages = 0;
};
// Each of the two types has only the conversion its role needs: the old one is written, the new
// one is read.
void to_json(nlohmann::json& j, const OldAlbumName& a) {
    j = {{"pages", a.pages}};
}
void from_json(const nlohmann::json& j, NewAlbumName& a) {
    j.at("pages").get_to(a.pages);
}

namespace {

using Quillmont::Core::SaveFile;
using Quillmont::Core::SaveSystem;
namespace fs = std::filesystem;

// Binary mode keeps the bytes exact on platforms that translate line ends. A file that cannot be
// opened gives an empty string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before a test loads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class SaveSystemTest : public ::testing::Test {
protected:
    // Must be the folder SaveSystem itself writes to, since the tests look for the files there
    // directly.
    SaveSystemTest() : m_folder(std::getenv("POPFOLD_DATA_DIR")) {}
    ~SaveSystemTest() override {
        // The error_code overloads do not throw, which matters in a destructor. remove_all also
        // covers the directory that the failed-save test leaves at the second path.
        std::error_code ec;
        fs::remove_all(File(), ec);
        fs::remove_all(m_folder / "album.quillmont.writing", ec);
    }
    fs::path File() const { return m_folder / "album.quillmont"; }

    Engine::Runtime m_runtime;
    fs::path m_folder;
    // The damage cases search the saved bytes for "12", so changing the page count means changing
    // them too.
    const Album m_album{"Summer", 12};
};

TEST_F(SaveSystemTest, SavesIntoTheDataFolderAndReadsBack) {
    EXPECT_EQ(SaveSystem<Album>::Format, ".quillmont");
    ASSERT_TRUE(SaveSystem<Album>::SaveData(m_album, "album"));
    EXPECT_TRUE(fs::is_regular_file(File()));
    EXPECT_EQ(SaveSystem<Album>::LoadData("album"), m_album);

    // Saving under a name in use replaces the earlier object.
    ASSERT_TRUE(SaveSystem<Album>::SaveData({"Winter", 3}, "album"));
    EXPECT_EQ(SaveSystem<Album>::LoadData("album"), (Album{"Winter", 3}));
}

TEST_F(SaveSystemTest, AMissingFileLogsItsPath) {
    Engine::LogCapture cap;
    EXPECT_EQ(SaveSystem<Album>::LoadData("album"), std::nullopt);
    const std::string path = m_folder.string() + "/album.quillmont";
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error,
                             "!!!!!!!!!!! no file found by path: " + path + " !!!!!!!!!!!!!!!!"));
}

TEST_F(SaveSystemTest, ADamagedOrForeignFileReadsAsNone) {
    struct Case {
        const char* label;
        std::function<std::string(std::string)> damage;
    };
    // Each function receives its own copy of the intact bytes, so damage does not build up from
    // case to case.
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"foreign text", [](std::string) { return std::string("{\"title\": \"Summer\", \"pages\": 12}"); }},
        {"cut inside the header", [](std::string b) { return b.substr(0, 6); }},
        {"cut inside the object", [](std::string b) { return b.substr(0, b.size() - 12); }},
        {"cut before the checksum", [](std::string b) { return b.substr(0, b.size() - 8); }},
        {"bytes appended", [](std::string b) { return b + "x"; }},
        {"a digit changed",
         [](std::string b) {
             // Turns 12 into 92. The object is still well-formed and would convert to an Album, so
             // parsing alone cannot catch this.
             b[b.find("12")] = '9';
             return b;
         }},
        {"the type tag changed",
         [](std::string b) {
             // Only the first "Album" in the file is altered, to "Xlbum".
             b[b.find("Album")] = 'X';
             return b;
         }},
        {"a newer version",
         [](std::string b) {
             b[4] = 9;
             return b;
         }},
    };
    ASSERT_TRUE(SaveSystem<Album>::SaveData(m_album, "album"));
    // Read once before the loop, because each case overwrites the file.
    const std::string good = ReadBytes(File());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteBytes(File(), c.damage(good));
        Engine::LogCapture cap;
        EXPECT_EQ(SaveSystem<Album>::LoadData("album"), std::nullopt);
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, File().string()));
    }
}

TEST_F(SaveSystemTest, AFileOfAnotherTypeReadsAsNone) {
    // The fields have the same names and types as an Album's, so the JSON would convert; only the
    // recorded type tells the files apart. The error has to name both types.
    ASSERT_TRUE(SaveSystem<Sketchbook>::SaveData({"Doodles", 12}, "album"));
    Engine::LogCapture cap;
    EXPECT_EQ(SaveSystem<Album>::LoadData("album"), std::nullopt);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "SaveSystemTesting::Sketchbook"));
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "SaveSystemTesting::Album"));
}

TEST_F(SaveSystemTest, ADeclaredTypeNameOutlivesTheClassName) {
    ASSERT_TRUE(SaveSystem<OldAlbumName>::SaveData({7}, "album"));
    const auto loaded = SaveSystem<NewAlbumName>::LoadData("album");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->pages, 7);
}

TEST_F(SaveSystemTest, AnIntactFileWhoseObjectDoesNotFitReadsAsNone) {
    // Written through SaveFile with the right type tag, so the file passes as an Album's and the
    // failure comes from the conversion: title is a number and pages is absent.
    ASSERT_TRUE(SaveFile::Write(File().string(), SaveSystem<Album>::TypeTag(), R"({"title": 4})"));
    Engine::LogCapture cap;
    EXPECT_NO_THROW(EXPECT_EQ(SaveSystem<Album>::LoadData("album"), std::nullopt));
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "does not read as SaveSystemTesting::Album"));
}

TEST_F(SaveSystemTest, NamesThatCouldLeaveTheDataFolderAreRefused) {
    // Covers an empty name, both kinds of separator, parent steps and an absolute path. Even
    // "a..b", which has no separator, is refused.
    for (const char* name : {"", "../album", "saves/album", "..\\album", "..", "a..b", "/tmp/album"}) {
        SCOPED_TRACE(name);
        Engine::LogCapture cap;
        EXPECT_FALSE(SaveSystem<Album>::SaveData(m_album, name));
        EXPECT_EQ(SaveSystem<Album>::LoadData(name), std::nullopt);
        // One error from the save and one from the load.
        EXPECT_EQ(cap.Count(Engine::LogLevel::Error), 2);
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, "refusing the save name"));
    }
    // Where "../album" would have ended up.
    EXPECT_FALSE(fs::exists(m_folder.parent_path() / "album.quillmont"));
}

TEST_F(SaveSystemTest, AFailedSaveKeepsThePreviousOne) {
    ASSERT_TRUE(SaveSystem<Album>::SaveData(m_album, "album"));
    // The new file is written beside the old one first; block that spot.
    fs::create_directory(m_folder / "album.quillmont.writing");
    Engine::LogCapture cap;
    EXPECT_FALSE(SaveSystem<Album>::SaveData({"Winter", 3}, "album"));
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, File().string()));
    // The old file is untouched, since the save failed before anything could replace it.
    EXPECT_EQ(SaveSystem<Album>::LoadData("album"), m_album);
}

}  // namespace
}  // namespace SaveSystemTesting
