#pragma once
#include <string>

#include "online/social/IChannelRefresher.h"
#include "online/social/IFriendSignals.h"

namespace Pellow {

// The friends list's way to the messaging service: whichever service is registered when a call comes;
// none (offline, tools) makes each call a no-op.
class MessagingFriendLinks : public IChannelRefresher, public IFriendSignals {
public:
    void RefreshChannels() override;
    void NotifyPlayerOfFriendInvite(const std::string& friendMasterId) override;
    void NotifyPlayerOfFriendInviteAccepted(const std::string& friendMasterId) override;
    void NotifyPlayerOfReferredFriendAccepted(const std::string& friendMasterId) override;
    void NotifyPlayerOfFriendRemoved(const std::string& friendMasterId) override;

    // The one instance the friends list uses unless given others.
    static MessagingFriendLinks& Shared();
};

}  // namespace Pellow
