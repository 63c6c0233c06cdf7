/*
 * Turns each set of fields into one line of JSON stamped with the current time and appends it to
 * the file, creating its folder when needed. A failed write is not reported to the caller.
 */
#include "sdk/JsonLinesLog.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/log/Log.h"

JsonLinesLog::JsonLinesLog(std::filesystem::path file, TimeSource now) : m_file(std::move(file)) {
    SetTimeSource(std::move(now));
}

void JsonLinesLog::SetTimeSource(TimeSource now) {
    // An empty source falls back to the system clock, so Append can call m_now unchecked.
    m_now = now ? std::move(now) : TimeSource(&SystemTime);
}

double JsonLinesLog::SystemTime() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string JsonLinesLog::FormatTime(double epochSeconds) {
    const double whole = std::floor(epochSeconds);
    int millis = static_cast<int>(std::lround((epochSeconds - whole) * 1000.0));
    auto seconds = static_cast<std::time_t>(whole);
    // A fraction of 0.9996 rounds to 1000 ms, which has to carry into the seconds: 5.9996 becomes
    // 6.000.
    if (millis == 1000) {
        millis = 0;
        ++seconds;
    }
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

void JsonLinesLog::Append(const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json line;
    // Set first so that it leads the line; a field also called "time" would replace this value but
    // keep its place.
    line["time"] = FormatTime(m_now());
    for (const auto& [key, value] : fields.items()) line[key] = value;

    std::error_code ec;
    if (m_file.has_parent_path()) std::filesystem::create_directories(m_file.parent_path(), ec);
    std::ofstream out(m_file, std::ios::app);
    // Invalid UTF-8 is replaced, since the default error handler would throw.
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out && !m_warned) {
        m_warned = true;
        Engine::Log::Warning("Cannot write to " + m_file.string() + "; its events are dropped");
    }
}
