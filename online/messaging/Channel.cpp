/*
 * Keeps one channel's messages, unseen count and last-seen time. History arrives in bulk from the
 * server or message by message through NewMessage, which uses the timetoken as a message's
 * identity. The last-seen time is read from the stored settings on construction and written back
 * by SeenMessages.
 */
#include "online/messaging/Channel.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "online/messaging/MessagingService.h"
#include "online/messaging/SharedMessagingUtils.h"
#include "foundation/services/Service.h"
#include "online/social/SeenService.h"

namespace Pellow {

Channel::Channel(std::string channelID, ChannelType type, MessagingService* messaging)
    : _channelID(std::move(channelID)), _type(type), _messaging(messaging) {
    // The key goes to the settings store as a bound value, whatever the id holds.
    std::string stored = vb::StoredSettings::GetString(cLastSeenKeyPrefix + _channelID, "");
    int64_t value = 0;
    auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    // The whole text has to be a number: "123" is taken, while "123x" or nothing at all falls back
    // to the current time, as if the player had just looked.
    if (!stored.empty() && error == std::errc() && end == stored.data() + stored.size())
        _lastTimeSeen = value;
    else
        _lastTimeSeen = SharedMessagingUtils::CurrentTimeToken();
}

void Channel::GetHistoryFromServer(std::function<void()> onSuccess, std::function<void()> onFailure) {
    if (!_messaging) {
        if (onFailure) onFailure();
        return;
    }
    // The callback gets the id and the service instead of this, because the channel may be
    // destroyed before the answer comes. onSuccess runs even then, with no history stored.
    std::string id = _channelID;
    MessagingService* messaging = _messaging;
    _messaging->GetChannelHistory(
        _channelID,
        [messaging, id, onSuccess](const std::vector<vb::hosted::MessagingHistoryItem>& items) {
            // The channel may have gone with a refresh while the request was out.
            if (Channel* self = messaging->FindChannel(id)) self->_history = items;
            if (onSuccess) onSuccess();
        },
        onFailure);
}

// Duplicates are turned away before anything changes, so a repeated delivery neither adds to the
// history nor raises the count; the false result also lets the caller skip its own handling.
bool Channel::NewMessage(const std::string& senderID, const vb::hosted::MessagingEvent& message) {
    for (auto& item : _history)
        if (item.Timetoken == message.Timetoken) {
            vb::Log::Error("Got a message that is the exact same timetoken as one existing already");
            return false;
        }
    _history.push_back({message.Timetoken, message.Payload, message.Metadata, message.Publisher});
    // The player's own messages and those on channels of other types are recorded but never
    // counted as unseen.
    if (senderID != ClientPlayerInfo::TitlePlayerID() && _type == ChannelType::Friend) {
        _unseenMessageCount += 1;
        if (auto* seen = ServiceLocator::Service<SeenService>::Get()) seen->NewFriendChatMessage(_channelID);
    }
    return true;
}

void Channel::SeenMessages() {
    _unseenMessageCount = 0;
    _lastTimeSeen = SharedMessagingUtils::CurrentTimeToken();
    vb::StoredSettings::SetString(cLastSeenKeyPrefix + _channelID, std::to_string(_lastTimeSeen));
}

}  // namespace Pellow
