/*
 * Gives the messaging service an HTTP client built from a backend connection, or reports that
 * there is nothing to connect with.
 */
#include "foundation/online/MessagingConnect.h"

#include <memory>

#include "engine/core/Log.h"
#include "foundation/services/Service.h"
#include "hosted/HttpMessagingClient.h"
#include "online/messaging/MessagingService.h"

namespace Pellow {

bool ConnectMessaging(const std::optional<vb::hosted::MessagingConnection>& connection) {
    // Being offline is an ordinary case and returns quietly; a missing messaging service is
    // logged.
    if (!connection || connection->BaseUrl.empty() || connection->SessionToken.empty()) return false;
    auto* messaging = ServiceLocator::Service<MessagingService>::Get();
    if (!messaging) {
        vb::Log::Error("No messaging service to connect");
        return false;
    }
    // The client goes in first, because refreshing the channels subscribes through it.
    messaging->ConnectToPubnub(std::make_unique<vb::hosted::HttpMessagingClient>(*connection));
    messaging->RefreshChannels();
    return true;
}

}  // namespace Pellow
