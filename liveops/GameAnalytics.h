#pragma once
#include <string>

namespace Pellow {

enum class GAErrorSeverity { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };

// The game-analytics service's error events, as the game sends them.
class GameAnalytics {
public:
    static void NewErrorEvent(GAErrorSeverity severity, const std::string& message);
};

}  // namespace Pellow
