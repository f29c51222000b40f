#include "online/social/SeenService.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "foundation/titledata/TitleDataService.h"
#include "foundation/utils/SharedMailUtils.h"
#include "online/backend/ProfileService.h"
#include "online/messaging/MessagingService.h"

namespace Pellow {

VB_COMPONENT(SeenService);

using ServiceLocator::Service;

void SeenService::Awake() { Service<SeenService>::Register(this); }

void SeenService::OnDestroy() { Service<SeenService>::Unregister(this, true); }

void SeenService::CalculateAllUnseen() {
    CalculateChatUnreadCounts();
    CalculateUnreadMail();
}

void SeenService::CalculateChatUnreadCounts() {
    auto* messaging = Service<MessagingService>::Get();
    std::vector<std::string> names;
    std::vector<int64_t> timetokens;
    if (messaging)
        for (auto& [name, channel] : messaging->Channels()) {
            names.push_back(name);
            timetokens.push_back(channel->LastTimeSeen());
        }
    if (auto* profile = Service<ProfileService>::Get())
        _unseenFriendInvites = profile->ClientPlayerFriends().UnconfirmedFriendCount();
    if (!messaging || !messaging->Client()) {
        vb::Log::Error("No messaging client to ask for message counts");
        return;
    }
    vb::Log::Info(std::string(cMessagingLogTag) + "Requesting message counts of " + std::to_string(names.size()) + " channels");
    vb::Ref<SeenService> self(this);
    messaging->Client()->MessageCounts(
        names, timetokens, [self](const vb::hosted::MessagingStatus& status, const std::map<std::string, int64_t>& counts) {
            if (!self) return;
            if (status.Error) {
                vb::Log::Error("Message counts failed: status " + std::to_string(status.StatusCode) + ", " +
                               status.Category + ", " + status.ErrorData);
                return;
            }
            auto* messaging = Service<MessagingService>::Get();
            for (auto& [name, count] : counts) {
                if (Channel* channel = messaging ? messaging->FindChannel(name) : nullptr)
                    channel->SetUnreadMessageCount(static_cast<int32_t>(count));
                else
                    vb::Log::Error("No channel with ID '" + name + "', cant SetUnreadMessageCount()");
            }
            self->CalculateUnseenChatMessages();
            self->OnSeenUpdated.Invoke();
        });
}

void SeenService::CalculateUnreadMail() {
    const PellowTitleData& titleData = TitleDataService::PellowTitleData();
    PlayerData* record = nullptr;
    if (auto* profile = Service<ProfileService>::Get())
        if (auto* info = profile->ClientPlayerInfo()) record = info->ClientPlayerData().Data();
    if (record)
        _unreadMail = static_cast<int32_t>(SharedMailUtils::GetUnreadMail(titleData, *record).size());
    else
        _unreadMail = static_cast<int32_t>(SharedMailUtils::GetUnreadMail(titleData, PlayerData {}).size());
    OnSeenUpdated.Invoke();
}

void SeenService::NewFriendChatMessage(const std::string&) {
    _unreadFriendChatMessages += 1;
    OnSeenUpdated.Invoke();
}

void SeenService::RefreshSeenFriendInvites() {
    if (auto* profile = Service<ProfileService>::Get())
        _unseenFriendInvites = profile->ClientPlayerFriends().UnconfirmedFriendCount();
    OnSeenUpdated.Invoke();
}

void SeenService::SeenChat(const std::string& channelID) {
    auto* messaging = Service<MessagingService>::Get();
    if (Channel* channel = messaging ? messaging->FindChannel(channelID) : nullptr)
        channel->SeenMessages();
    else
        vb::Log::Error("No channel with ID '" + channelID + "', cant call SeenMessages()");
    CalculateUnseenChatMessages();
    OnSeenUpdated.Invoke();
}

void SeenService::CalculateUnseenChatMessages() {
    int32_t total = 0;
    if (auto* messaging = Service<MessagingService>::Get())
        for (auto& [name, channel] : messaging->Channels())
            if (channel->Type() == ChannelType::Friend) total += channel->UnseenMessageCount();
    _unreadFriendChatMessages = total;
}

int32_t SeenService::GetUnseenCountForType(SeenType seenType) const {
    switch (seenType) {
    case SeenType::Social:
    case SeenType::FriendsTab: return _unreadFriendChatMessages + _unseenFriendInvites;
    case SeenType::FriendInvite: return _unseenFriendInvites;
    case SeenType::FriendsChat: return _unreadFriendChatMessages;
    case SeenType::Mail: return _unreadMail;
    default: return 0;
    }
}

}  // namespace Pellow
