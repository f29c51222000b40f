/*
 * Binds one message's data to a recycled chat row and shows the part that fits the message's type.
 * ChatCellView hides its parts, then picks a bubble or the clan notice, whose Init resets that
 * part and asks the messaging service for the sender's profile. The reply arrives in a callback
 * that compares timetokens before it touches the row, because the row may have been bound again
 * meanwhile. The entrance bounce is recorded on the shared message data, not on the row.
 */
#include "ui/chat/ChatRows.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/tween/TransformTweens.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "foundation/time/DateTimeUtils.h"
#include "online/messaging/MessagingService.h"
#include "online/messaging/SharedMessagingUtils.h"
#include "ui/chat/ChatRowArt.h"

namespace Pellow {

VB_COMPONENT(ChatBubbleMessage);
VB_COMPONENT(ChatClanNotification);
VB_COMPONENT(ChatCellView);

using ServiceLocator::Service;

namespace {
// The age is compared in timetoken ticks and the limit is included, so a message exactly 5 s old
// is still new. A token ahead of the local clock gives a negative age and also counts as new.
bool IsNew(int64_t timetoken) {
    return SharedMessagingUtils::CurrentTimeToken() - timetoken <=
           ChatBubbleMessage::cNewMessageSeconds * SharedMessagingUtils::cTicksPerSecond;
}
}  // namespace

void ChatBubbleMessage::Serialize(vb::FieldIO& io) {
    io("_nameText", _nameText);
    io("_timeText", _timeText);
    io("_messageText", _messageText);
    io("_avatarDisplay", _avatarDisplay);
    io("_bubbleContainer", _bubbleContainer);
}

void ChatClanNotification::Serialize(vb::FieldIO& io) {
    io("_displayText", _displayText);
    io("_clanBadge", _clanBadge);
    io("_avatarDisplay", _avatarDisplay);
}

void ChatCellView::Serialize(vb::FieldIO& io) {
    io("_ownBubble", _ownBubble);
    io("_otherBubble", _otherBubble);
    io("_clanNotice", _clanNotice);
}

void ChatBubbleMessage::OnEnable() {
    if (_data) vb::StartRoutine(this, RefreshTime());
}

void ChatBubbleMessage::Init(std::shared_ptr<ChatCellViewData> data, const std::string& senderId) {
    // The data must not be null. It is stored before the object is activated because OnEnable
    // starts the time refresh only when it finds data.
    _data = std::move(data);
    _timetoken = _data->Timetoken;
    gameObject()->SetActive(true);
    // The avatar is hidden and the placeholder name set before the profile is requested, so a
    // recycled row does not keep the last sender's, and a reply that comes at once is not
    // overwritten.
    if (_avatarDisplay) _avatarDisplay->SetActive(false);
    if (_nameText) {
        _nameText->SetSupportRichText(false);
        _nameText->SetText(vb::Localization::Get("connecting"));
    }
    if (auto* messaging = Service<MessagingService>::Get()) {
        int64_t timetoken = _timetoken;
        vb::Ref<ChatBubbleMessage> self(this);
        messaging->GetPlayerProfile(senderId, [self, timetoken](const SenderProfile& profile) {
            // A recycled row may show another message by now.
            if (!self || self->_timetoken != timetoken) return;
            if (self->_nameText) self->_nameText->SetText(profile.DisplayName);
            ChatRowArt::FillAvatar(self->_avatarDisplay.get(), profile);
        });
    }
    SetTime();
    if (_messageText) {
        _messageText->SetSupportRichText(false);
        _messageText->SetText(_data->Message);
    }
    // The flag lives in the message data, which outlasts the row's binding, so scrolling a fresh
    // message away and back does not bounce it again.
    if (IsNew(_timetoken) && !_data->HasAnimatedIn) {
        _data->HasAnimatedIn = true;
        ++_bounces;
        if (_avatarDisplay) vb::DOPunchScale(_avatarDisplay->transform(), {0.1f, 0.1f, 0.1f}, 0.5f, 6, 0.5f);
        if (_bubbleContainer) vb::DOPunchScale(_bubbleContainer->transform(), {0.05f, 0.05f, 0.05f}, 0.5f, 6, 0.5f);
    }
}

void ChatBubbleMessage::SetTime() {
    if (!_timeText) return;
    _timeText->SetText(DateTimeUtils::GetPrettyDateLocalized(SharedMessagingUtils::TimetokenToDatetime(_timetoken)).value_or(""));
}

vb::Routine ChatBubbleMessage::RefreshTime() {
    while (true) {
        // Init has already written the time, so the loop waits before its first refresh.
        co_await vb::WaitForSeconds(cTimeRefreshSeconds);
        SetTime();
    }
}

std::string ChatClanNotification::Text(ChatClanNotificationType type, const std::string& displayName) {
    // The name is shortened before the quotes and the localized words are added, so the limit of
    // 12 applies to the name alone. A Created notice does not use the name.
    std::string name = SharedMessagingUtils::Ellipsize(displayName, cNameUnits);
    switch (type) {
    case ChatClanNotificationType::Join: return "'" + name + "' " + vb::Localization::Get("joined-the-team") + " 💪";
    case ChatClanNotificationType::Leave: return "'" + name + "' " + vb::Localization::Get("left-the-team") + " 👋";
    case ChatClanNotificationType::Kick: return "'" + name + "' " + vb::Localization::Get("kicked-from-the-team") + " 🦶";
    case ChatClanNotificationType::Created: return vb::Localization::Get("team-created") + " 🎉";
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    return "?";
}

void ChatClanNotification::Init(ChatClanNotificationType type, std::shared_ptr<ChatCellViewData> data,
                                const std::string& titlePlayerID) {
    gameObject()->SetActive(true);
    _timetoken = data->Timetoken;
    if (_displayText) _displayText->SetSupportRichText(false);
    // Both pictures are hidden because Fill turns on at most one of them; a row that last showed a
    // clan's creation would otherwise keep its badge beside a member's avatar.
    if (_avatarDisplay) _avatarDisplay->SetActive(false);
    if (_clanBadge) _clanBadge->SetActive(false);
    if (auto* messaging = Service<MessagingService>::Get()) {
        vb::Ref<ChatClanNotification> self(this);
        int64_t timetoken = _timetoken;
        messaging->GetPlayerProfile(titlePlayerID, [self, type, timetoken](const SenderProfile& profile) {
            if (self && self->_timetoken == timetoken) self->Fill(type, profile);
        });
    }
    if (IsNew(data->Timetoken) && !data->HasAnimatedIn) {
        data->HasAnimatedIn = true;
        vb::DOPunchScale(transform(), {0.1f, 0.1f, 0.1f}, 0.5f, 6, 0.5f);
    }
}

void ChatClanNotification::Fill(ChatClanNotificationType type, const SenderProfile& profile) {
    if (_displayText) _displayText->SetText(Text(type, profile.DisplayName));
    // A member's notice shows the member; the clan's creation shows the clan's badge.
    if (type == ChatClanNotificationType::Created)
        ChatRowArt::FillClanBadge(_clanBadge.get());
    else
        ChatRowArt::FillAvatar(_avatarDisplay.get(), profile);
}

void ChatCellView::SetData(std::shared_ptr<ChatCellViewData> data) {
    // Everything is hidden first and at most one part's Init turns itself back on, so a type
    // without a case below leaves the row blank.
    for (vb::Component* part : {static_cast<vb::Component*>(_ownBubble.get()), static_cast<vb::Component*>(_otherBubble.get()),
                                static_cast<vb::Component*>(_clanNotice.get())})
        if (part) part->gameObject()->SetActive(false);
    std::string sender = data->Sender();
    // An empty sender is never the local player. Without that test, a message with no sender would
    // match a local ID that is empty too and land in the own bubble.
    bool own = !sender.empty() && sender == ClientPlayerInfo::TitlePlayerID();
    switch (data->MessageType) {
    case MessageType::Unknown: vb::Log::Error("Unknown message type in ChatCellView!"); break;
    case MessageType::ChatTextMessage:
        if (auto* bubble = own ? _ownBubble.get() : _otherBubble.get()) bubble->Init(data, sender);
        break;
    case MessageType::JoinClan:
        if (_clanNotice) _clanNotice->Init(ChatClanNotificationType::Join, data, sender);
        break;
    case MessageType::LeaveClan:
        if (_clanNotice) _clanNotice->Init(ChatClanNotificationType::Leave, data, sender);
        break;
    case MessageType::ClanCreated:
        if (_clanNotice) _clanNotice->Init(ChatClanNotificationType::Created, data, sender);
        break;
    default: break;
    }
}

}  // namespace Pellow
