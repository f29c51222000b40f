#pragma once
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace vb {

// The in-game log console's store: the last lines logged (from any thread) while it lives.
class LogConsole {
public:
    explicit LogConsole(size_t capacity = 1000);
    ~LogConsole();
    LogConsole(const LogConsole&) = delete;
    LogConsole& operator=(const LogConsole&) = delete;

    // Lines at or above the level that contain the text (empty: every line), oldest first.
    std::vector<LogEntry> Entries(LogLevel minimum = LogLevel::Info, const std::string& contains = "") const;
    size_t size() const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::deque<LogEntry> _lines;
    size_t _capacity;
    int _listener;
};

}  // namespace vb
