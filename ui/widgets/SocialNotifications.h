#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "online/messaging/MessagingTypes.h"
#include "ui/widgets/Notification.h"

namespace Pellow {

enum class NotificationType { Unknown = 0, FriendAccepted = 1, FriendInvite = 2, ChatMessage = 3 };

// One social toast waiting its turn.
struct NotificationQueueItem {
    NotificationType Type = NotificationType::Unknown;
    SenderProfile SenderProfileModel;
    std::string Message;  // chat toasts only
};

// A toast naming a player: the display name cut to 12 UTF-16 units. Peer texts show with rich text off.
class PlayerNotification : public Notification {
public:
    static constexpr size_t cNameUnits = 12;
    void Serialize(vb::FieldIO& io) override;
    void SetNameText(vb::Text* text) { _playerNameText = text; }
    vb::Text* NameText() const { return _playerNameText.get(); }

protected:
    void ShowName(const SenderProfile& profile);
    vb::Ref<vb::Text> _playerNameText;
};

class FriendAcceptedNotification : public PlayerNotification {
public:
    using Notification::Show;
    void Show(const NotificationQueueItem& item);
};

class FriendInviteNotification : public PlayerNotification {
public:
    using Notification::Show;
    void Show(const NotificationQueueItem& item);
};

// Sender's name and the first 20 UTF-16 units of the message.
class ChatMessageNotification : public PlayerNotification {
public:
    using Notification::Show;
    static constexpr size_t cMessageUnits = 20;
    void Serialize(vb::FieldIO& io) override;
    void Show(const NotificationQueueItem& item);
    void SetMessageText(vb::Text* text) { _messageText = text; }
    vb::Text* MessageText() const { return _messageText.get(); }

private:
    vb::Ref<vb::Text> _messageText;
};

}  // namespace Pellow
