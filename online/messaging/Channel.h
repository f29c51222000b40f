#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hosted/MessagingClient.h"
#include "online/messaging/MessagingTypes.h"

namespace Pellow {

class MessagingService;

// One channel the player listens to: its history, its unseen count and when the player last looked
// at it (kept in the stored settings as "chatlastseen-" + name).
class Channel {
public:
    static constexpr const char* cLastSeenKeyPrefix = "chatlastseen-";

    Channel(std::string channelID, ChannelType type, MessagingService* messaging);

    const std::string& ChannelID() const { return _channelID; }
    ChannelType Type() const { return _type; }
    int32_t UnseenMessageCount() const { return _unseenMessageCount; }
    int64_t LastTimeSeen() const { return _lastTimeSeen; }
    const std::vector<vb::hosted::MessagingHistoryItem>& History() const { return _history; }

    // Replaces the history with the service's last 50 messages.
    void GetHistoryFromServer(std::function<void()> onSuccess, std::function<void()> onFailure);
    // Records one live message; false for a timetoken already recorded.
    bool NewMessage(const std::string& senderID, const vb::hosted::MessagingEvent& message);
    void SetUnreadMessageCount(int32_t count) { _unseenMessageCount = count; }
    // Count 0, last seen now, and stored.
    void SeenMessages();

private:
    std::string _channelID;
    ChannelType _type;
    int32_t _unseenMessageCount = 0;
    int64_t _lastTimeSeen = 0;
    std::vector<vb::hosted::MessagingHistoryItem> _history;
    MessagingService* _messaging;  // the owner of the channel map
};

}  // namespace Pellow
