/*
 * Sends each message to stderr and to a list of callbacks, all held in one process-wide state. The
 * level helpers funnel into Write, which filters only the stderr echo; sinks receive every level.
 * LogCapture is itself such a sink, registered for exactly its own lifetime, and its queries
 * search the entries it has stored.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace Engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool echo = true;
    LogLevel minimumEcho = LogLevel::Info;
};

LogState& State() {
    // Built on first use, so code that logs during static initialization still finds it ready.
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    // Relies on LogLevel being declared in rising severity.
    if (state.echo && level >= state.minimumEcho) {
        // A string_view need not end in a null, so the length is passed explicitly.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    // Skips building the owning string when nobody would receive it.
    if (state.sinks.empty()) return;
    LogEntry entry{level, std::string(text)};
    // A sink may remove itself while it runs: iterate over a copy.
    auto sinks = state.sinks;
    // A sink added during this loop first hears the next message.
    for (auto& s : sinks) s.sink(entry);
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    // Ids count up from 1 and are not handed out again after a removal, so removing an id twice
    // has no effect on other sinks.
    int id = state.nextId++;
    state.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& s) { return s.id == id; }),
                sinks.end());
}

void Log::SetEchoToStderr(bool echo) {
    State().echo = echo;
}
void Log::SetMinimumEchoLevel(LogLevel level) {
    State().minimumEcho = level;
}

// The sink writes through this object's address, which is why copying is disabled. m_entries is
// declared before m_sinkId, so it already exists when the sink is registered.
LogCapture::LogCapture() : m_sinkId(Log::AddSink([this](const LogEntry& e) { m_entries.push_back(e); })) {}

LogCapture::~LogCapture() {
    Log::RemoveSink(m_sinkId);
}

bool LogCapture::Contains(std::string_view text) const {
    // An empty text matches any entry, so it only asks whether something was logged.
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const LogEntry& e) { return e.text.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(text) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    // Matches the level exactly: counting warnings leaves errors out.
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace Engine
