#include "liveops/GameAnalytics.h"

#include "engine/core/Log.h"

namespace Pellow {

void GameAnalytics::NewErrorEvent(GAErrorSeverity severity, const std::string& message) {
    _errorEvents.push_back({severity, message});
    vb::Log::Info("[GameAnalytics] error event (" + std::to_string(static_cast<int>(severity)) + "): " + message);
}

}  // namespace Pellow
