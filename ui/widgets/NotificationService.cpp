/*
 * Shows toasts in turn, with _busy as the lock that both kinds share. Social requests go into a
 * queue, from which Update takes one item whenever no toast is running; feedback requests skip the
 * queue and start only if the lock is free. Each kind runs as a routine that shows its toast,
 * waits, hides it and frees the lock, which lets Update go on with the queue. Create builds the
 * whole object tree in code, with each toast switched off until it is needed.
 */
#include "ui/widgets/NotificationService.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/services/Service.h"
#include "ui/widgets/FeedbackNotification.h"

#include <type_traits>

namespace Pellow {

VB_COMPONENT(NotificationService);

using ServiceLocator::Service;

void NotificationService::Serialize(vb::FieldIO& io) {
    io("_chatMessageNotification", _chatMessageNotification);
    io("_friendInviteNotification", _friendInviteNotification);
    io("_friendAcceptedNotification", _friendAcceptedNotification);
    io("_networkNotification", _networkNotification);
    io("_feedbackNotification", _feedbackNotification);
}

void NotificationService::Awake() {
    Service<NotificationService>::Register(this);
    // Toasts placed in a scene may start switched on, so they are put out here. Each ref may be
    // empty; Create, for one, sets no network toast.
    for (Notification* toast : std::initializer_list<Notification*> {_chatMessageNotification.get(), _friendInviteNotification.get(),
                                                                     _friendAcceptedNotification.get(), _networkNotification.get(),
                                                                     _feedbackNotification.get()})
        if (toast) toast->gameObject()->SetActive(false);
}

void NotificationService::Update() {
    // Items wait here while a feedback toast runs too, so they are delayed and not lost.
    if (_busy || _queue.empty()) return;
    // Moves the item out before pop_front destroys the queue's own element.
    NotificationQueueItem item = std::move(_queue.front());
    _queue.pop_front();
    ShowNotification(std::move(item));
}

void NotificationService::ShowFriendAcceptedNotification(const SenderProfile& profile) {
    QueueNotification({NotificationType::FriendAccepted, profile, {}});
}

void NotificationService::ShowFriendInviteNotification(const SenderProfile& profile) {
    QueueNotification({NotificationType::FriendInvite, profile, {}});
}

void NotificationService::ShowChatNotification(const SenderProfile& profile, const std::string& message) {
    QueueNotification({NotificationType::ChatMessage, profile, message});
}

void NotificationService::ShowNotification(NotificationQueueItem item) {
    vb::StartRoutine(this, ShowQueueItemRoutine(std::move(item)));
}

// Takes the item by value, so the coroutine keeps its own copy across the waits. A known kind
// holds the lock for 3.0 + 0.5 = 3.5 seconds.
vb::Routine NotificationService::ShowQueueItemRoutine(NotificationQueueItem item) {
    _busy = true;
    Notification* shown = nullptr;
    switch (item.Type) {
    case NotificationType::FriendAccepted:
        // The assignment inside the test remembers which toast was shown, so the code after the
        // switch can hide it without knowing its kind. With an empty ref shown stays null and Hide
        // is skipped, but the item still takes its full time.
        if ((shown = _friendAcceptedNotification.get())) _friendAcceptedNotification->Show(item);
        break;
    case NotificationType::ChatMessage:
        if ((shown = _chatMessageNotification.get())) _chatMessageNotification->Show(item);
        break;
    case NotificationType::FriendInvite:
        if ((shown = _friendInviteNotification.get())) _friendInviteNotification->Show(item);
        break;
    default: break;
    }
    // Kinds outside the social range free the lock at once and are not recorded; otherwise they
    // would block other toasts for 3.5 seconds with nothing on screen.
    if (item.Type == NotificationType::Unknown || item.Type > NotificationType::ChatMessage) {
        _busy = false;
        co_return;
    }
    _socialShown.push_back(item);
    co_await vb::WaitForSeconds(cSocialShowSeconds);
    if (shown) shown->Hide();
    // Keeps the lock while the toast leaves, so the next one does not start over it. The length
    // equals the base toast's slide time, cSlideSeconds.
    co_await vb::WaitForSeconds(cSocialHideSeconds);
    _busy = false;
}

void NotificationService::OnDestroy() { Service<NotificationService>::Unregister(this, true); }

void NotificationService::ShowFeedbackNotification(const std::string& text) {
    if (_busy) return;
    // Taken before the routine's opening delay, so a second request in that first 0.1 second is
    // already refused.
    _busy = true;
    _shown.push_back(text);
    vb::Log::Info("[NotificationService] " + text);
    vb::StartRoutine(this, ShowRoutine(text));
}

// The text is a copy because the caller's string may be gone by the time the first wait ends. The
// lock is held for 0.1 + 1.5 = 1.6 seconds.
vb::Routine NotificationService::ShowRoutine(std::string text) {
    co_await vb::WaitForSeconds(cDelaySeconds);
    if (_feedbackNotification) _feedbackNotification->Show(text);
    co_await vb::WaitForSeconds(cShowSeconds);
    // Free at once: a waiting social toast may start while this one still slides out (a new show
    // stops the slide first).
    if (_feedbackNotification) _feedbackNotification->Hide();
    _busy = false;
}

namespace {
vb::Text* AddLabel(vb::GameObject* parent, const char* name, vb::Vector2 anchorMin, vb::Vector2 anchorMax, int size,
                   vb::TextAnchor alignment) {
    vb::GameObject* label = vb::GameObject::Create(name);
    label->transform()->SetParent(parent->transform(), false);
    auto* r = label->AddComponent<vb::RectTransform>();
    r->SetAnchors(anchorMin, anchorMax);
    // With anchors across the full width the size is relative to the parent: a 760 wide plate
    // leaves the text 760 - 40 = 720.
    r->SetSizeDelta({-40, 0});
    auto* text = label->AddComponent<vb::Text>();
    text->SetFontSize(size);
    text->SetAlignment(alignment);
    // Text and plates take no raycasts, so a toast does not catch touches meant for the screen
    // under it.
    text->SetRaycastTarget(false);
    // Names and messages are written by players, so markup in them is shown as plain characters.
    text->SetSupportRichText(false);
    return text;
}

// A plate near the top of the screen with the player's name, and for chat the message under it.
template <class T> T* AddSocialToast(vb::GameObject* root, const char* name, bool withMessage) {
    vb::GameObject* toast = vb::GameObject::Create(name);
    toast->transform()->SetParent(root->transform(), false);
    auto* r = toast->AddComponent<vb::RectTransform>();
    // Anchor and pivot both sit at the top centre, so the plate hangs from the upper edge and a
    // negative y moves it down into view.
    r->SetAnchors({0.5f, 1}, {0.5f, 1});
    r->SetPivot({0.5f, 1});
    r->SetSizeDelta({760, 170});
    auto* plate = toast->AddComponent<vb::Image>();
    plate->SetColor({0.09f, 0.16f, 0.34f, 0.95f});
    plate->SetRaycastTarget(false);
    auto* toastComponent = toast->AddComponent<T>();
    // Chosen at compile time, because SetMessageText is called on the chat type alone. Chat splits
    // the 170 high plate into two halves of 85, name above message; the other types give the name
    // the whole plate.
    if constexpr (std::is_same_v<T, ChatMessageNotification>) {
        toastComponent->SetNameText(AddLabel(toast, "Name", {0, 0.5f}, {1, 1}, 48, vb::TextAnchor::MiddleLeft));
        toastComponent->SetMessageText(AddLabel(toast, "Message", {0, 0}, {1, 0.5f}, 42, vb::TextAnchor::MiddleLeft));
    } else {
        (void)withMessage;
        toastComponent->SetNameText(AddLabel(toast, "Name", {0, 0}, {1, 1}, 48, vb::TextAnchor::MiddleCenter));
    }
    toast->SetActive(false);
    return toastComponent;
}
}  // namespace

// Returns the root object, which lives under the given parent and carries the service. The root
// covers the parent completely, so the toasts' top anchors refer to the parent's upper edge.
vb::GameObject* NotificationService::Create(vb::Transform* parent) {
    vb::GameObject* root = vb::GameObject::Create("Notifications");
    root->transform()->SetParent(parent, false);
    auto* rootRect = root->AddComponent<vb::RectTransform>();
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->SetSizeDelta({0, 0});
    auto* service = root->AddComponent<NotificationService>();

    vb::GameObject* toast = vb::GameObject::Create("FeedbackNotification");
    toast->transform()->SetParent(root->transform(), false);
    auto* r = toast->AddComponent<vb::RectTransform>();
    r->SetAnchors({0.5f, 1}, {0.5f, 1});
    r->SetPivot({0.5f, 1});
    r->SetSizeDelta({760, 130});
    auto* plate = toast->AddComponent<vb::Image>();
    plate->SetColor({0.07f, 0.09f, 0.2f, 0.92f});
    plate->SetRaycastTarget(false);
    vb::GameObject* label = vb::GameObject::Create("Text");
    label->transform()->SetParent(toast->transform(), false);
    auto* lr = label->AddComponent<vb::RectTransform>();
    lr->SetAnchors({0, 0}, {1, 1});
    lr->SetSizeDelta({-40, 0});
    auto* text = label->AddComponent<vb::Text>();
    text->SetFontSize(52);
    text->SetAlignment(vb::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    auto* feedback = toast->AddComponent<FeedbackNotification>();
    // Refs that a scene would fill through Serialize are set by hand here; without this one the
    // toast would have no label to write to.
    feedback->SetText(text);
    service->_feedbackNotification = feedback;
    // Switched off only once its parts are in place; Show switches it on again.
    toast->SetActive(false);

    service->_chatMessageNotification = AddSocialToast<ChatMessageNotification>(root, "ChatMessageNotification", true);
    service->_friendInviteNotification = AddSocialToast<FriendInviteNotification>(root, "FriendInviteNotification", false);
    service->_friendAcceptedNotification = AddSocialToast<FriendAcceptedNotification>(root, "FriendAcceptedNotification", false);
    return root;
}

}  // namespace Pellow
