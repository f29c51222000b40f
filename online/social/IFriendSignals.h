#pragma once
#include <string>

namespace Pellow {

// The signals a friend operation sends to the other player's personal channel, so that their game
// refreshes its own lists. Each takes the other player's master id.
class IFriendSignals {
public:
    virtual ~IFriendSignals() = default;
    virtual void NotifyPlayerOfFriendInvite(const std::string& friendMasterId) = 0;
    virtual void NotifyPlayerOfFriendInviteAccepted(const std::string& friendMasterId) = 0;
    virtual void NotifyPlayerOfReferredFriendAccepted(const std::string& friendMasterId) = 0;
    virtual void NotifyPlayerOfFriendRemoved(const std::string& friendMasterId) = 0;
};

}  // namespace Pellow
