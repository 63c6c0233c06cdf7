#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

// An append-only log of JSON objects, one a line, that a person can read or follow (tail -f). Each
// line starts with "time", UTC in ISO 8601 with milliseconds, then the given fields in order. The
// file is opened for each line, so whatever was written survives a crash and no handle is held.
// A line that cannot be written is dropped with one warning naming the file.
class JsonLinesLog {
public:
    // Seconds since the Unix epoch.
    using TimeSource = std::function<double()>;

    explicit JsonLinesLog(std::filesystem::path file, TimeSource now = {});

    void Append(const nlohmann::ordered_json& fields);
    const std::filesystem::path& File() const { return m_file; }
    void SetTimeSource(TimeSource now);

    static double SystemTime();
    // 2027-01-03T21:14:05.250Z
    static std::string FormatTime(double epochSeconds);

private:
    std::filesystem::path m_file;
    TimeSource m_now;
    bool m_warned = false;
};
