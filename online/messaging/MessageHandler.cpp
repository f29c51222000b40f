/*
 * Takes each incoming message through a chain of checks (type, sender, publisher, text length,
 * channel) and stops at the first that fails. What passes is recorded in its channel, and only a
 * newly recorded message goes on to the toast and the event listeners. The messaging service
 * supplies the channels, the publisher check and the sender profiles.
 */
#include "online/messaging/MessageHandler.h"

#include <charconv>

#include "engine/core/Log.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "online/messaging/MessagingService.h"
#include "online/messaging/SharedMessagingUtils.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow {

// Lets a member arrive as a string or a number: "1" and 1 both give the text 1. Dumping a string
// would keep its quotes and ParseInt would refuse it.
std::string MessageHandler::MemberText(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The whole text has to be the number: "12" passes, while "", "12a" and a value beyond int fail.
// On failure value may still have changed, as "12a" leaves 12 in it.
bool MessageHandler::ParseInt(const std::string& text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

void MessageHandler::ProcessMessage(const vb::hosted::MessagingEvent& message) {
    const nlohmann::json& payload = message.Payload;
    // The payload is const, so reading a missing key is undefined; each member is tested with
    // contains before it is read.
    if (!payload.is_object() || !payload.contains(SharedMessagingUtils::PN_PAYLOAD_TYPE_KEY)) {
        vb::Log::Error("Unable to extract payload type from message");
        return;
    }
    int typeValue = 0;
    std::string typeText = MemberText(payload[SharedMessagingUtils::PN_PAYLOAD_TYPE_KEY]);
    if (!ParseInt(typeText, typeValue)) {
        vb::Log::Error("Non int found as message type! String = " + typeText);
        // Clears what a partial parse may have left; the message goes on as type 0.
        typeValue = 0;
    }
    auto type = static_cast<MessageType>(typeValue);
    vb::Log::Info(std::string(cMessagingLogTag) + "Message Received: channel = '" + message.Channel +
                  "', messageType = " + MessageTypeName(type));
    if (!payload.contains(SharedMessagingUtils::PN_PAYLOAD_PLAYER_ID_KEY)) {
        vb::Log::Error("Unable to extract payload senderID from message");
        return;
    }
    std::string sender = MemberText(payload[SharedMessagingUtils::PN_PAYLOAD_PLAYER_ID_KEY]);

    Channel* channel = _service ? _service->FindChannel(message.Channel) : nullptr;
    if (_service && !_service->SenderMatchesPublisher(channel, type, sender, message.Publisher)) {
        vb::Log::Error("Dropped a message on '" + message.Channel + "' whose publisher cannot have sent it as '" + sender + "'");
        return;
    }
    std::string text;  // decoded once, for the limit and the toast
    if (payload.contains(SharedMessagingUtils::PN_PAYLOAD_MESSAGE_KEY)) {
        text = SharedMessagingUtils::DecodeMessage(MemberText(payload[SharedMessagingUtils::PN_PAYLOAD_MESSAGE_KEY]));
        // Measured on the decoded text; a text exactly at the limit passes.
        if (SharedMessagingUtils::Utf16Length(text) > static_cast<size_t>(SharedMessagingUtils::MAX_TEXT_MESSAGE_LENGTH)) {
            vb::Log::Error("Dropped a message on '" + message.Channel + "' longer than " +
                           std::to_string(SharedMessagingUtils::MAX_TEXT_MESSAGE_LENGTH) + " characters");
            return;
        }
    }
    if (!channel) {
        vb::Log::Error("No channel with ID '" + message.Channel + "', cant call NewMessage");
        return;
    }
    // A timetoken already recorded ends here, so a message delivered twice gives one toast and one
    // event.
    if (!channel->NewMessage(sender, message)) return;
    if (type == MessageType::ChatTextMessage) {
        ToastChatMessage(sender, std::move(text));
        OnReceivedChatMessage.Invoke(message);
    } else if (type == MessageType::JoinClan || type == MessageType::LeaveClan) {
        // Clan joins and leaves reach the listeners without a toast; other types are only
        // recorded.
        OnReceivedChatMessage.Invoke(message);
    }
}

void MessageHandler::ChatMessageHandler(const std::string& senderPlayerTitleID, const nlohmann::json& payload) {
    std::string text;
    if (payload.contains(SharedMessagingUtils::PN_PAYLOAD_MESSAGE_KEY))
        text = SharedMessagingUtils::DecodeMessage(MemberText(payload[SharedMessagingUtils::PN_PAYLOAD_MESSAGE_KEY]));
    ToastChatMessage(senderPlayerTitleID, std::move(text));
}

void MessageHandler::ToastChatMessage(const std::string& senderPlayerTitleID, std::string text) {
    if (senderPlayerTitleID == ClientPlayerInfo::TitlePlayerID() || !_service) return;
    // The profile may arrive later, so the text is copied into the callback and the notification
    // service is looked up there.
    _service->GetPlayerProfile(senderPlayerTitleID, [text](const SenderProfile& profile) {
        if (auto* notifications = ServiceLocator::Service<NotificationService>::Get())
            notifications->ShowChatNotification(profile, text);
    });
}

}  // namespace Pellow
