#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {

// A content file that cannot be used. The message names the file, the place in it and what was
// expected there ("content/levels/level3.json: pieces[2].colour: expected a string, got 12"), so
// the maintainer can fix the file from the log alone.
class AssetError : public std::runtime_error {
public:
    AssetError(std::string file, std::string location, std::string detail)
        : std::runtime_error(Compose(file, location, detail)),
          m_file(std::move(file)),
          m_location(std::move(location)),
          m_detail(std::move(detail)) {}

    const std::string& File() const { return m_file; }
    const std::string& Location() const { return m_location; }  // field path; empty for the whole file
    const std::string& Detail() const { return m_detail; }

private:
    static std::string Compose(const std::string& file, const std::string& location,
                               const std::string& detail) {
        std::string out;
        if (!file.empty()) out += file + ": ";
        if (!location.empty()) out += location + ": ";
        return out + detail;
    }

    std::string m_file;
    std::string m_location;
    std::string m_detail;
};

}  // namespace Engine
