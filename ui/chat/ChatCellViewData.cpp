/*
 * Turns a stored or a live chat message into the data for one row. Both factories go through Read,
 * so history and new messages follow the same rules. CanDisplay is set to true only at the end of
 * Read, so an entry rejected on the way never reaches that step.
 */
#include "ui/chat/ChatCellViewData.h"

#include "engine/core/Log.h"
#include "online/messaging/MessageHandler.h"
#include "online/messaging/SharedMessagingUtils.h"

namespace Pellow {

ChatCellViewData ChatCellViewData::FromHistory(const vb::hosted::MessagingHistoryItem& item) {
    ChatCellViewData data;
    data.Read(item.Entry, item.Timetoken);
    return data;
}

ChatCellViewData ChatCellViewData::FromEvent(const vb::hosted::MessagingEvent& event) {
    ChatCellViewData data;
    data.Read(event.Payload, event.Timetoken);
    return data;
}

// Types without a row layout get height 0.
int ChatCellViewData::GetCellHeight(::Pellow::MessageType type) {
    switch (type) {
    case MessageType::ChatTextMessage: return 130;
    case MessageType::Emoji:
    case MessageType::JoinClan:
    case MessageType::LeaveClan:
    case MessageType::ClanCreated: return 100;
    default: return 0;
    }
}

// Empty when there is no payload or it carries no player id.
std::string ChatCellViewData::Sender() const {
    if (!Payload || !Payload->contains(SharedMessagingUtils::PN_PAYLOAD_PLAYER_ID_KEY)) return {};
    return MessageHandler::MemberText((*Payload)[SharedMessagingUtils::PN_PAYLOAD_PLAYER_ID_KEY]);
}

void ChatCellViewData::Read(const nlohmann::json& entry, int64_t timetoken) {
    Timetoken = timetoken;
    if (!entry.is_object()) return;
    // Kept before the checks below, so Sender can still answer for a row that is then rejected.
    Payload = entry;
    if (entry.contains(SharedMessagingUtils::PN_PAYLOAD_TYPE_KEY)) {
        std::string text = MessageHandler::MemberText(entry[SharedMessagingUtils::PN_PAYLOAD_TYPE_KEY]);
        int value = 0;
        // Text that is not a number is logged and leaves the type as it was; the row is still
        // processed.
        if (MessageHandler::ParseInt(text, value))
            MessageType = static_cast<::Pellow::MessageType>(value);
        else
            vb::Log::Error("Non int found as message type! String = " + text);
    }
    if (entry.contains(SharedMessagingUtils::PN_PAYLOAD_MESSAGE_KEY)) {
        // Decoded and trimmed before it is measured, so outer blanks do not count towards the
        // limit. Length is in UTF-16 units, where many emoji take two, and a text exactly at the
        // limit passes.
        Message = SharedMessagingUtils::Trim(
            SharedMessagingUtils::DecodeMessage(MessageHandler::MemberText(entry[SharedMessagingUtils::PN_PAYLOAD_MESSAGE_KEY])));
        // What the sender's field would not have let through is not shown either.
        if (SharedMessagingUtils::Utf16Length(Message) > static_cast<size_t>(SharedMessagingUtils::MAX_TEXT_MESSAGE_LENGTH)) {
            vb::Log::Error("Skipped a chat row longer than the text limit");
            return;
        }
    }
    CellHeight = static_cast<float>(GetCellHeight(MessageType));
    CanDisplay = true;
}

}  // namespace Pellow
