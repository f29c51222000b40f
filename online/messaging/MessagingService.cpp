/*
 * Owns the messaging client, the channel map and the handlers, and connects them. RefreshChannels
 * makes the map match the player, friends and clan, then subscribes the client to it. Delivered
 * events enter through OnEvent, which drops blocked publishers and passes the rest to the message
 * or signal handler. The handlers call back for channels, sender checks and profiles. They exist
 * only once StartRoutine has run, and events arriving earlier are dropped.
 */
#include "online/messaging/MessagingService.h"

#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/messaging/MessageHandler.h"
#include "online/messaging/MessageSender.h"
#include "online/messaging/PresenceHandler.h"
#include "online/messaging/SharedMessagingUtils.h"
#include "online/messaging/SignalHandler.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow {

VB_COMPONENT(MessagingService);

using ServiceLocator::Service;

// Defined here, with the destructor, because the header only forward declares the handler types
// and their unique_ptr members need them complete.
MessagingService::MessagingService() = default;
MessagingService::~MessagingService() = default;

void MessagingService::Awake() { Service<MessagingService>::Register(this); }

void MessagingService::Start() { vb::StartRoutine(this, StartRoutine()); }

vb::Routine MessagingService::StartRoutine() {
    while (!Service<NotificationService>::Exists()) co_await vb::WaitForNextFrame();
    // The class has accessors with the same names as these types, so the types are written with
    // their full scope.
    _messageHandler = std::make_unique<::Pellow::MessageHandler>(this);
    _messageSender = std::make_unique<::Pellow::MessageSender>(this);
    _signalHandler = std::make_unique<::Pellow::SignalHandler>(this);
    _presenceHandler = std::make_unique<::Pellow::PresenceHandler>(this);
}

void MessagingService::OnDestroy() {
    // The client's listener holds a bare pointer to this service, so the client is cleaned up
    // first.
    if (_client) _client->CleanUp();
    Service<MessagingService>::Unregister(this, true);
}

// The map keeps ownership: the pointer is good only until a refresh removes that channel.
Channel* MessagingService::FindChannel(const std::string& id) const {
    auto it = _channels.find(id);
    return it == _channels.end() ? nullptr : it->second.get();
}

// A null client is allowed and means going offline: the old one is cleaned up and the channel map
// stays as it is.
void MessagingService::ConnectToPubnub(std::unique_ptr<vb::hosted::MessagingClient> client) {
    if (_client) _client->CleanUp();
    _client = std::move(client);
    if (_client) _client->SetListener([this](const vb::hosted::MessagingEvent& event) { OnEvent(event); });
}

// Works by mark and sweep: wanted names are collected in used, then channels outside it are
// erased. With personal, friendA and friendB in the map and friendA unfriended, used holds two
// names, friendA is erased and left, and the other two are subscribed.
void MessagingService::RefreshChannels() {
    std::set<std::string> used;
    // A channel already in the map is left alone, so its history and unseen count survive a
    // refresh.
    auto keep = [&](const std::string& name, ChannelType type) {
        used.insert(name);
        if (!_channels.count(name)) _channels[name] = std::make_unique<Channel>(name, type, this);
    };
    const std::string& own = ClientPlayerInfo::MasterPlayerID();
    keep(SharedMessagingUtils::GetPersonalChannelID(own), ChannelType::Personal);
    // Friends without a master id, or blocked, get no channel, so blocking someone takes effect on
    // the map at the next refresh. Without the profile service no friend channel is marked, and
    // the sweep removes those present.
    if (auto* profile = Service<ProfileService>::Get())
        for (auto& [titleId, friendProfile] : profile->ClientPlayerFriends().Friends())
            if (friendProfile && !friendProfile->MasterPlayerID().empty() &&
                !profile->ClientPlayerFriends().IsBlocked(friendProfile->MasterPlayerID()))
                keep(SharedMessagingUtils::GetFriendChannelID(own, friendProfile->MasterPlayerID()), ChannelType::Friend);
    if (_clanChannelID && !_clanChannelID->empty()) keep(*_clanChannelID, ChannelType::Clan);

    std::vector<std::string> removed;
    for (auto it = _channels.begin(); it != _channels.end();) {
        if (used.count(it->first)) {
            ++it;
            continue;
        }
        vb::Log::Error("Removed channel '" + it->first + "'");
        // The name is copied before the erase, which destroys the key along with the channel.
        removed.push_back(it->first);
        it = _channels.erase(it);
    }
    // Nothing more from a removed friend or a left clan reaches the player.
    if (_client && !removed.empty()) _client->Leave(removed);
    // Subscribes to the whole map, not just to the channels added.
    SubscribeToChannels();
}

void MessagingService::SubscribeToChannels() {
    if (!_client) return;
    vb::Log::Info(std::string(cMessagingLogTag) + "Subscribing to " + std::to_string(_channels.size()) + " channels");
    std::vector<std::string> names;
    for (auto& [name, channel] : _channels) names.push_back(name);
    if (!names.empty()) _client->Subscribe(names, true);
}

void MessagingService::GetChannelHistory(
    const std::string& channelName,
    std::function<void(const std::vector<vb::hosted::MessagingHistoryItem>&)> resultCallback,
    std::function<void()> onFailure) {
    vb::Log::Info(std::string(cMessagingLogTag) + "Requesting history of '" + channelName + "'");
    // Offline, onFailure runs before this call returns; with a client, the callbacks wait for its
    // answer.
    if (!_client) {
        vb::Log::Error("No messaging client to ask for the history of '" + channelName + "'");
        if (onFailure) onFailure();
        return;
    }
    _client->History(channelName, 50,
                     [resultCallback, onFailure](const vb::hosted::MessagingStatus& status,
                                                 const std::vector<vb::hosted::MessagingHistoryItem>& items) {
                         if (status.Error) {
                             vb::Log::Error("History request failed: status " + std::to_string(status.StatusCode) +
                                            ", " + status.ErrorData + ", " + status.Category);
                             if (onFailure) onFailure();
                             return;
                         }
                         if (resultCallback) resultCallback(items);
                     });
}

// An empty result means the publisher is neither the player nor a friend, which
// SenderMatchesPublisher treats differently from a known publisher with another id.
std::optional<std::string> MessagingService::KnownTitleIdOf(const std::string& masterPlayerId) const {
    if (masterPlayerId == ClientPlayerInfo::MasterPlayerID()) return ClientPlayerInfo::TitlePlayerID();
    if (auto* profile = Service<ProfileService>::Get())
        if (auto* record = profile->ClientPlayerFriends().FindByMasterId(masterPlayerId)) return record->TitlePlayerID();
    return std::nullopt;
}

bool MessagingService::IsBlocked(const std::string& masterPlayerId) const {
    auto* profile = Service<ProfileService>::Get();
    return profile && profile->ClientPlayerFriends().IsBlocked(masterPlayerId);
}

bool MessagingService::SenderMatchesPublisher(const Channel* channel, MessageType type, const std::string& sender,
                                              const std::string& publisher) const {
    bool notice = type == MessageType::JoinClan || type == MessageType::LeaveClan || type == MessageType::ClanCreated;
    // Notices and the server publisher must go together: a JoinClan from a player is refused, and
    // so is a chat text from the server. The named sender plays no part for notices.
    if (notice || publisher == cServerPublisher) return notice && publisher == cServerPublisher;
    if (IsBlocked(publisher)) return false;
    auto known = KnownTitleIdOf(publisher);
    // A known publisher may only name itself, on clan channels too: a friend whose title id is T1
    // passes as T1 and fails as T2.
    if (known) return *known == sender;
    // An unknown publisher passes on a clan channel only; a null channel is refused.
    return channel && channel->Type() == ChannelType::Clan;
}

// Tries the set lookup, then the friends list, then the profile cache. The callback may run before
// this returns or later, so callers must not count on either.
void MessagingService::GetPlayerProfile(const std::string& titlePlayerId,
                                        std::function<void(const SenderProfile&)> onProfile) const {
    if (!onProfile) return;
    if (_profileLookup) return _profileLookup(titlePlayerId, std::move(onProfile));
    if (auto* profile = Service<ProfileService>::Get()) {
        auto& friends = profile->ClientPlayerFriends().Friends();
        if (auto it = friends.find(titlePlayerId); it != friends.end() && it->second)
            return onProfile({titlePlayerId, it->second->MasterPlayerID(), it->second->DisplayName()});
        // Not a friend (an invite's sender, a clan member): the profile cache has the name, or fetches
        // it; only when that fails does the id stand in for it.
        if (!titlePlayerId.empty()) {
            // Both cache callbacks need the one function, so it is moved into shared storage that
            // each of them holds.
            auto done = std::make_shared<std::function<void(const SenderProfile&)>>(std::move(onProfile));
            profile->ProfileCache().GetPlayerFromCache(
                titlePlayerId,
                [titlePlayerId, done](std::shared_ptr<PellowProfile> found) {
                    // A profile found without a name is handled like a failed fetch: the id
                    // becomes the name and the master id stays empty.
                    if (found && !found->DisplayName().empty())
                        (*done)({titlePlayerId, found->MasterPlayerID(), found->DisplayName()});
                    else
                        (*done)({titlePlayerId, {}, titlePlayerId});
                },
                [titlePlayerId, done](const PellowError&) { (*done)({titlePlayerId, {}, titlePlayerId}); });
            // onProfile has been moved from by now, so control must not reach the call at the end.
            return;
        }
    }
    // Reached without a profile service or with an empty id. T7 would give T7 as id and name, with
    // no master id.
    onProfile({titlePlayerId, {}, titlePlayerId});
}

void MessagingService::OnEvent(const vb::hosted::MessagingEvent& event) {
    // Tested before the kind of event, so a block covers messages and signals alike.
    if (IsBlocked(event.Publisher)) {
        vb::Log::Info(std::string(cMessagingLogTag) + "Dropped an event from a blocked player on '" + event.Channel + "'");
        return;
    }
    if (event.Type == vb::hosted::MessagingEvent::Kind::Message) {
        if (_messageHandler) _messageHandler->ProcessMessage(event);
    } else if (event.Type == vb::hosted::MessagingEvent::Kind::Signal) {
        if (_signalHandler) _signalHandler->ProcessSignal(event);
    }
}

}  // namespace Pellow
