/*
 * Shows a count taken from one of two sources, picked by _seenType: the seen service's total for
 * that kind or, for the two chat kinds, the unseen messages of one channel. A change of kind or
 * channel and the service's update event all lead to Refresh, which finds the number and hands it
 * to Display.
 */
#include "ui/chat/NotificationBadge.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"
#include "online/messaging/MessagingService.h"

namespace Pellow {

VB_COMPONENT(NotificationBadge);

using ServiceLocator::Service;

void NotificationBadge::Serialize(vb::FieldIO& io) {
    io("_seenType", _seenType);
    io("_container", _container);
    io("_countText", _countText);
}

void NotificationBadge::OnEnable() {
    _seenService = Service<SeenService>::Get();
    if (_seenService) _subscription = _seenService->OnSeenUpdated.Subscribe(this, [this] { Refresh(); });
    // Picks up counts that changed while the badge was disabled and not subscribed.
    Refresh();
}

void NotificationBadge::OnDisable() {
    if (_seenService) _seenService->OnSeenUpdated.Unsubscribe(_subscription);
    _subscription = 0;
}

void NotificationBadge::UpdateSeenType(SeenType type) {
    _seenType = type;
    Refresh();
}

// Takes only a channel that messaging knows. Otherwise the earlier _channelID stays, an error is
// logged and the container is hidden.
void NotificationBadge::SetChannelID(const std::string& channelID) {
    auto* messaging = Service<MessagingService>::Get();
    if (messaging && messaging->FindChannel(channelID)) {
        _channelID = channelID;
        Refresh();
        return;
    }
    vb::Log::Error("No channel with ID '" + channelID + "', cant SetChannelID()");
    if (_container) _container->SetActive(false);
}

void NotificationBadge::Refresh() {
    if (_seenType == SeenType::FriendChatChannel || _seenType == SeenType::ClanChatChannel) {
        auto* messaging = Service<MessagingService>::Get();
        // Without a known channel the badge is left as it stands, neither redrawn nor hidden.
        if (Channel* channel = messaging && !_channelID.empty() ? messaging->FindChannel(_channelID) : nullptr)
            Display(channel->UnseenMessageCount());
        return;
    }
    Display(_seenService ? _seenService->GetUnseenCountForType(_seenType) : 0);
}

void NotificationBadge::Display(int count) {
    // The text is reset along with hiding, so no old number is left in it.
    if (count <= 0) {
        if (_countText) _countText->SetText("0");
        if (_container) _container->SetActive(false);
        return;
    }
    if (_container) _container->SetActive(true);
    if (_countText) _countText->SetText(std::to_string(count));
}

}  // namespace Pellow
