#pragma once
#include <string>

namespace Pellow {

// What a channel carries (shared with the backend).
enum class ChannelType { Personal = 0, Friend = 1, Clan = 2 };

// The kind of a chat payload (shared with the backend).
enum class MessageType { Unknown = 0, ChatTextMessage = 1, Emoji = 2, JoinClan = 3, LeaveClan = 4, ClanCreated = 5 };

// The kind of a signal (shared with the backend).
enum class SignalType { Unknown = 0, FriendInviteAccepted = 1, FriendInvite = 2, ReferredFriendAccepted = 3, RemovedFriend = 4 };

const char* MessageTypeName(MessageType type);
const char* SignalTypeName(SignalType type);

// The publisher the service stamps on the notices the backend itself publishes.
inline constexpr const char* cServerPublisher = "server";
// Lines about messaging traffic carry this tag so that they can be filtered.
inline constexpr const char* cMessagingLogTag = "[Messaging] ";

// What a toast or a row shows of a player.
struct SenderProfile {
    std::string TitlePlayerId;
    std::string MasterPlayerId;
    std::string DisplayName;
};

}  // namespace Pellow
