#pragma once
#include <string>
#include <vector>

namespace Pellow {

enum class GAErrorSeverity { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };

// The game-analytics kit's error events. There is no analytics back end in this build, so the events
// are kept in memory (and logged) for whoever wants to read them.
class GameAnalytics {
public:
    struct ErrorEvent {
        GAErrorSeverity severity;
        std::string message;
    };

    static void NewErrorEvent(GAErrorSeverity severity, const std::string& message);
    static const std::vector<ErrorEvent>& RecordedErrorEvents() { return _errorEvents; }
    static void ClearRecorded() { _errorEvents.clear(); }

private:
    static inline std::vector<ErrorEvent> _errorEvents;
};

}  // namespace Pellow
