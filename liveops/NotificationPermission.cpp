/*
 * Answers the permission check with a fixed yes and counts checks, requests and channels in static
 * counters shared by all instances.
 */
#include "liveops/NotificationPermission.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(NotificationPermission);

bool NotificationPermission::HasUserAuthorizedPermission(const std::string&) {
    ++_checks;
    return true;
}

void NotificationPermission::InitializeModule() {
    // The check is counted first and then returns true, so the method ends here.
    if (HasUserAuthorizedPermission(Permission)) return;
    ++_requests;
    vb::Log::Info(std::string("Requesting ") + Permission);
}

void NotificationPermission::SetChannel(const std::string& id, const std::string&, const std::string&, int) {
    ++_channels;
    vb::Log::Info("Notification channel " + id + " registered");
}

}  // namespace Pellow
