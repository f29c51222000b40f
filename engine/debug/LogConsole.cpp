/*
 * Keeps the newest log lines in a bounded deque filled by a Log listener, with one mutex around
 * each access to it. A capacity of zero is raised to one.
 */
#include "engine/debug/LogConsole.h"

namespace vb {

LogConsole::LogConsole(size_t capacity) : _capacity(capacity > 0 ? capacity : 1) {
    _listener = Log::AddListener([this](const LogEntry& e) {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.push_back(e);
        while (_lines.size() > _capacity) _lines.pop_front();
    });
}

// The listener captures this, so it is removed before the members it uses are destroyed.
LogConsole::~LogConsole() { Log::RemoveListener(_listener); }

// Returns copies, so the result stays valid after later lines push old ones out.
std::vector<LogEntry> LogConsole::Entries(LogLevel minimum, const std::string& contains) const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<LogEntry> out;
    for (const LogEntry& e : _lines)
        if (static_cast<int>(e.level) >= static_cast<int>(minimum) &&
            (contains.empty() || e.text.find(contains) != std::string::npos))
            out.push_back(e);
    return out;
}

size_t LogConsole::size() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines.size();
}

void LogConsole::Clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.clear();
}

}  // namespace vb
