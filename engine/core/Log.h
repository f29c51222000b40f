#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// One log line as listeners and captures see it.
struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine's log. Thread-safe; listeners run on the thread that logs.
class Log {
public:
    using Listener = std::function<void(const LogEntry&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Whether lines are echoed to standard error (on by default; tests keep it on).
    static void SetEcho(bool echo);
    // Lines below this level are not echoed (they still reach listeners).
    static void SetEchoLevel(LogLevel level);
};

// Collects every line logged while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // Lines of the level that contain the text.
    int Count(std::string_view text, LogLevel level) const;
    int Count(std::string_view text) const;
    bool Contains(std::string_view text, LogLevel level) const { return Count(text, level) > 0; }
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    int CountLevel(LogLevel level) const;
    void Clear();

private:
    struct State;
    State* _state;
    int _listener;
};

}  // namespace vb
