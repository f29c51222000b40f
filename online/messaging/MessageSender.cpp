/*
 * Builds outgoing chat messages and friendship signals and hands them to the messaging client that
 * MessagingService owns. Chat goes through PublishChatMessage to PublishMessage as a JSON object,
 * while the friend notifications go through Notify to PublishSignal as a two-element list. The
 * client is fetched afresh on every send, so replacing it in the service needs no change here.
 * With no service or no client, a send is logged and dropped, not queued.
 */
#include "online/messaging/MessageSender.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "online/messaging/MessagingService.h"
#include "online/messaging/SharedMessagingUtils.h"

namespace Pellow {

namespace {
// Completion callback for both publishes and signals. Success stays silent, and the second
// argument is ignored.
void LogFailure(const vb::hosted::MessagingStatus& status, int64_t) {
    if (status.Error)
        vb::Log::Error("Messaging request failed: status " + std::to_string(status.StatusCode) + ", " +
                       status.Category + ", " + status.ErrorData);
}
}  // namespace

void MessageSender::PublishChatMessage(const std::string& channelName, const std::string& playerTitleID,
                                       const std::string& messageBody) {
    // Trimming has to come before encoding, since Base64 would hide the white space from it. The
    // type travels as the text "1", the value of ChatTextMessage.
    std::map<std::string, std::string> message = {
        {SharedMessagingUtils::PN_PAYLOAD_TYPE_KEY, "1"},
        {SharedMessagingUtils::PN_PAYLOAD_PLAYER_ID_KEY, playerTitleID},
        {SharedMessagingUtils::PN_PAYLOAD_MESSAGE_KEY, SharedMessagingUtils::EncodeMessage(SharedMessagingUtils::Trim(messageBody))}};
    PublishMessage(channelName, message);
    vb::Log::Info(std::string(cMessagingLogTag) + "Message Published: channel = '" + channelName +
                  "', messageType = " + MessageTypeName(MessageType::ChatTextMessage));
}

void MessageSender::PublishMessage(const std::string& channelName, const std::map<std::string, std::string>& message) {
    auto* client = _service ? _service->Client() : nullptr;
    if (!client) {
        vb::Log::Error("No messaging client to publish on '" + channelName + "'");
        return;
    }
    // The map converts to a JSON object whose values are all strings, so a reader gets numbers as
    // text.
    client->Publish(channelName, nlohmann::json(message), nullptr, LogFailure);
}

void MessageSender::PublishSignal(const std::string& channelName, const std::map<std::string, std::string>& message) {
    auto* client = _service ? _service->Client() : nullptr;
    if (!client) {
        vb::Log::Error("No messaging client to signal on '" + channelName + "'");
        return;
    }
    // A missing key yields an empty string, so the other value keeps its position in the list.
    auto field = [&](const char* key) {
        auto it = message.find(key);
        return it == message.end() ? std::string() : it->second;
    };
    // Receivers tell the values apart by position alone: player id first, then type. Other entries
    // of the map are not sent.
    client->Signal(channelName,
                   {field(SharedMessagingUtils::PN_PAYLOAD_PLAYER_ID_KEY), field(SharedMessagingUtils::PN_PAYLOAD_TYPE_KEY)},
                   LogFailure);
}

// The channel is named by the friend's master id, but the payload carries the local player's title
// id. A friend invite to "42" goes to "player-42" with type "2".
void MessageSender::Notify(const std::string& friendMasterId, int type) {
    std::string channel = SharedMessagingUtils::GetPersonalChannelID(friendMasterId);
    PublishSignal(channel, SharedMessagingUtils::GenerateBaseMessage(type, ClientPlayerInfo::TitlePlayerID()));
    vb::Log::Info(std::string(cMessagingLogTag) + "Signal Sent: channel = '" + channel +
                  "', messageType = " + SignalTypeName(static_cast<SignalType>(type)));
}

void MessageSender::NotifyPlayerOfFriendInvite(const std::string& id) { Notify(id, int(SignalType::FriendInvite)); }
void MessageSender::NotifyPlayerOfFriendInviteAccepted(const std::string& id) {
    Notify(id, int(SignalType::FriendInviteAccepted));
}
void MessageSender::NotifyPlayerOfReferredFriendAccepted(const std::string& id) {
    Notify(id, int(SignalType::ReferredFriendAccepted));
}
void MessageSender::NotifyPlayerOfFriendRemoved(const std::string& id) { Notify(id, int(SignalType::RemovedFriend)); }

}  // namespace Pellow
