/*
 * Fills a toast's texts from a queue item, then lets the base Notification show it. The three
 * kinds share ShowName for the sender; only the chat toast adds a second text, the message.
 */
#include "ui/widgets/SocialNotifications.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "online/messaging/SharedMessagingUtils.h"

namespace Pellow {

VB_COMPONENT(FriendAcceptedNotification);
VB_COMPONENT(FriendInviteNotification);
VB_COMPONENT(ChatMessageNotification);

void PlayerNotification::Serialize(vb::FieldIO& io) { io("_playerNameText", _playerNameText); }

void PlayerNotification::ShowName(const SenderProfile& profile) {
    if (!_playerNameText) return;
    // Rich text goes off before the name is set, so markup typed into a name appears as plain
    // characters.
    _playerNameText->SetSupportRichText(false);
    _playerNameText->SetText(SharedMessagingUtils::Ellipsize(profile.DisplayName, cNameUnits));
}

void FriendAcceptedNotification::Show(const NotificationQueueItem& item) {
    ShowName(item.SenderProfileModel);
    Notification::Show(70);
}

void FriendInviteNotification::Show(const NotificationQueueItem& item) {
    ShowName(item.SenderProfileModel);
    Notification::Show(70);
}

void ChatMessageNotification::Serialize(vb::FieldIO& io) {
    // The base call keeps the name text among the serialized fields.
    PlayerNotification::Serialize(io);
    io("_messageText", _messageText);
}

void ChatMessageNotification::Show(const NotificationQueueItem& item) {
    ShowName(item.SenderProfileModel);
    // Without a message text the toast still shows, with the name alone.
    if (_messageText) {
        _messageText->SetSupportRichText(false);
        _messageText->SetText(SharedMessagingUtils::Ellipsize(item.Message, cMessageUnits));
    }
    Notification::Show(70);
}

}  // namespace Pellow
