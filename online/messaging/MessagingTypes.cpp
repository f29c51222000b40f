/*
 * Turns message and signal kinds into fixed names, which MessageSender puts in its log lines.
 */
#include "online/messaging/MessagingTypes.h"

namespace Pellow {

const char* MessageTypeName(MessageType type) {
    switch (type) {
    case MessageType::ChatTextMessage: return "ChatTextMessage";
    case MessageType::Emoji: return "Emoji";
    case MessageType::JoinClan: return "JoinClan";
    case MessageType::LeaveClan: return "LeaveClan";
    case MessageType::ClanCreated: return "ClanCreated";
    // Also catches a number cast to the enum that matches no case, such as 9, so the result is
    // never null.
    default: return "Unknown";
    }
}

const char* SignalTypeName(SignalType type) {
    switch (type) {
    case SignalType::FriendInviteAccepted: return "FriendInviteAccepted";
    case SignalType::FriendInvite: return "FriendInvite";
    case SignalType::ReferredFriendAccepted: return "ReferredFriendAccepted";
    case SignalType::RemovedFriend: return "RemovedFriend";
    default: return "Unknown";
    }
}

}  // namespace Pellow
