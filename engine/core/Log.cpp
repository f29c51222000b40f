/*
 * Passes each message to stderr and to the registered listeners, and offers a capture object that
 * collects entries so they can be counted later. Info, Warning and Error all funnel into Write,
 * which reads the shared settings and the listener list under one mutex. LogCapture is itself such
 * a listener from construction to destruction, and guards its entries with a mutex of its own.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace vb {

namespace {
struct LogState {
    std::mutex mutex;
    // Ids are handed out in rising order and the map sorts by them, so listeners are called in the
    // order they were added.
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
};
// Never destroyed: objects torn down at exit (modules, consoles) still log and remove listeners.
LogState& State() {
    static LogState* state = new LogState;
    return *state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogEntry entry{level, std::string(text)};
    // Listeners are copied under the lock and called after it is released. The mutex is not
    // recursive, so a listener that logs, or adds or removes a listener, would otherwise lock it a
    // second time.
    std::vector<Listener> listeners;
    bool echo;
    {
        std::lock_guard lock(State().mutex);
        // The echo level limits stderr only; listeners receive entries of every level.
        echo = State().echo && level >= State().echoLevel;
        listeners.reserve(State().listeners.size());
        for (auto& [id, l] : State().listeners) listeners.push_back(l);
    }
    if (echo) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), entry.text.c_str());
    for (auto& l : listeners) l(entry);
}

int Log::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    // An id that is not registered is ignored, since erasing a missing key does nothing.
    State().listeners.erase(id);
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

void Log::SetEchoLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().echoLevel = level;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

LogCapture::LogCapture() : _state(new State) {
    State* s = _state;
    // The log's mutex is not held while listeners run, so threads logging at the same time can
    // arrive here together; the capture's own mutex keeps their entries apart.
    _listener = Log::AddListener([s](const LogEntry& e) {
        std::lock_guard lock(s->mutex);
        s->entries.push_back(e);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(_listener);
    delete _state;
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_state->mutex);
    return _state->entries;
}

// Counts entries, not occurrences: a message holding the text twice adds one. The match is
// case-sensitive, and an empty text matches every entry of the level.
int LogCapture::Count(std::string_view text, LogLevel level) const {
    std::lock_guard lock(_state->mutex);
    int n = 0;
    for (auto& e : _state->entries)
        if (e.level == level && e.text.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(_state->mutex);
    int n = 0;
    for (auto& e : _state->entries)
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::CountLevel(LogLevel level) const {
    std::lock_guard lock(_state->mutex);
    int n = 0;
    for (auto& e : _state->entries)
        if (e.level == level) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(_state->mutex);
    _state->entries.clear();
}

}  // namespace vb
