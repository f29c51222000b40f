#pragma once
#include <optional>

#include "hosted/MessagingConnection.h"

namespace Pellow {

// Starts messaging for the online chain: with a backend connection, an HTTP client known by the
// player's master id whose only credential is the session token, handed to MessagingService, which
// then subscribes to the player's channels; without one (offline), no client at all. False when no
// client was made.
bool ConnectMessaging(const std::optional<vb::hosted::MessagingConnection>& connection);

}  // namespace Pellow
