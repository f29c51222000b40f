#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"

namespace Pellow {

// What a badge counts.
enum class SeenType { None = 0, Social = 1, FriendsTab = 2, ClansTab = 3, FriendChatChannel = 4, ClanChatChannel = 5,
                      FriendInvite = 6, FriendsChat = 7, Mail = 8 };
VB_ENUM_NAMES(SeenType, {SeenType::None, "None"}, {SeenType::Social, "Social"}, {SeenType::FriendsTab, "FriendsTab"},
              {SeenType::ClansTab, "ClansTab"}, {SeenType::FriendChatChannel, "FriendChatChannel"},
              {SeenType::ClanChatChannel, "ClanChatChannel"}, {SeenType::FriendInvite, "FriendInvite"},
              {SeenType::FriendsChat, "FriendsChat"}, {SeenType::Mail, "Mail"})

// The counts behind the red number badges: unread friend-chat messages, unanswered friend invites and
// unread mail. Every change raises OnSeenUpdated. Registered as a service while it lives.
class SeenService : public vb::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    int32_t UnreadFriendChatMessages() const { return _unreadFriendChatMessages; }
    int32_t UnreadSocial() const { return _unreadFriendChatMessages + _unseenFriendInvites; }
    int32_t UnreadFriendsTab() const { return UnreadSocial(); }
    int32_t UnreadMail() const { return _unreadMail; }
    int32_t UnseenFriendInvites() const { return _unseenFriendInvites; }

    void CalculateAllUnseen();
    // Asks the messaging service how many messages each channel got since it was last seen.
    void CalculateChatUnreadCounts();
    // Title-data mail not in the player's read set; all of it without a player record.
    void CalculateUnreadMail();
    void NewFriendChatMessage(const std::string& friendChannelID);
    void RefreshSeenFriendInvites();
    void SeenFriendChat(const std::string& channelID) { SeenChat(channelID); }
    void SeenClanChat(const std::string& channelID) { SeenChat(channelID); }
    // The sum of the friend channels' unseen counts.
    void CalculateUnseenChatMessages();
    int32_t GetUnseenCountForType(SeenType seenType) const;

    vb::Event<> OnSeenUpdated;

private:
    void SeenChat(const std::string& channelID);

    int32_t _unreadFriendChatMessages = 0;
    int32_t _unreadMail = 0;
    int32_t _unseenFriendInvites = 0;
};

}  // namespace Pellow
