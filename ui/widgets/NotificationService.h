#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/widgets/NetworkNotification.h"
#include "ui/widgets/SocialNotifications.h"

namespace vb {
class GameObject;
class Transform;
}  // namespace vb

namespace Pellow {

class FeedbackNotification;

// The in-app toasts: social ones (friend invite, friend accepted, chat message) one after another from a
// queue, each 3 s on screen, and short feedback toasts with any text, each 1.5 s. One toast shows at a
// time; a feedback request while one shows is dropped. Registered as a service while it lives.
class NotificationService : public vb::Component {
public:
    static constexpr float cDelaySeconds = 0.1f;
    static constexpr float cShowSeconds = 1.5f;
    static constexpr float cSocialShowSeconds = 3.0f;
    static constexpr float cSocialHideSeconds = 0.5f;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Ignored while a toast shows; otherwise shows the text after a moment.
    void ShowFeedbackNotification(const std::string& text);
    FeedbackNotification* Feedback() const { return _feedbackNotification.get(); }

    void ShowFriendAcceptedNotification(const SenderProfile& profile);
    void ShowFriendInviteNotification(const SenderProfile& profile);
    void ShowChatNotification(const SenderProfile& profile, const std::string& message);
    void QueueNotification(NotificationQueueItem item) { _queue.push_back(std::move(item)); }
    // Shows the item at once, past the queue and the busy test.
    void ShowNotification(NotificationQueueItem item);
    bool IsShowingNotification() const { return _busy; }
    size_t QueuedCount() const { return _queue.size(); }
    ChatMessageNotification* ChatToast() const { return _chatMessageNotification.get(); }
    FriendInviteNotification* InviteToast() const { return _friendInviteNotification.get(); }
    FriendAcceptedNotification* AcceptedToast() const { return _friendAcceptedNotification.get(); }
    // Every text accepted, oldest first.
    const std::vector<std::string>& shownTexts() const { return _shown; }
    // Every social toast shown, oldest first.
    const std::vector<NotificationQueueItem>& shownSocial() const { return _socialShown; }

    // An object with the service and its toast (a plate near the top of the screen) under the parent.
    static vb::GameObject* Create(vb::Transform* parent);

private:
    vb::Routine ShowRoutine(std::string text);
    vb::Routine ShowQueueItemRoutine(NotificationQueueItem item);

    vb::Ref<ChatMessageNotification> _chatMessageNotification;
    vb::Ref<FriendInviteNotification> _friendInviteNotification;
    vb::Ref<FriendAcceptedNotification> _friendAcceptedNotification;
    vb::Ref<NetworkNotification> _networkNotification;  // never shown: the game keeps quiet about the network
    std::deque<NotificationQueueItem> _queue;

    vb::Ref<FeedbackNotification> _feedbackNotification;
    bool _busy = false;
    std::vector<std::string> _shown;
    std::vector<NotificationQueueItem> _socialShown;
};

}  // namespace Pellow
