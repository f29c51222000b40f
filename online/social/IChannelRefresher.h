#pragma once

namespace Pellow {

// Rebuilds the chat channels from the friends list; the friends list calls it after its lists change
// without knowing the messaging service.
class IChannelRefresher {
public:
    virtual ~IChannelRefresher() = default;
    virtual void RefreshChannels() = 0;
};

}  // namespace Pellow
