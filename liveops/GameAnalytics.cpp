/*
 * Forwards an error event to the hosted service, logging just the severity's number; the cast goes
 * by value, so both enums must number alike.
 */
#include "liveops/GameAnalytics.h"

#include "engine/core/Log.h"
#include "hosted/GameAnalyticsService.h"

namespace Pellow {

void GameAnalytics::NewErrorEvent(GAErrorSeverity severity, const std::string& message) {
    vb::Log::Info("[GameAnalytics] error event (" + std::to_string(static_cast<int>(severity)) + ")");
    vb::hosted::GameAnalyticsService::Instance().NewErrorEvent(static_cast<vb::hosted::GAErrorSeverity>(severity), message);
}

}  // namespace Pellow
