#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "hosted/MessagingClient.h"
#include "online/messaging/Channel.h"

namespace Pellow {

class MessageHandler;
class MessageSender;
class PresenceHandler;
class SignalHandler;

// The one client of the messaging service, the channels the player listens to (own personal
// channel, one per friend, the clan's) and the dispatch of what the service delivers. Registered as a
// service while it lives. Without a client (offline) the channel map still fills and nothing is sent.
class MessagingService : public vb::Component {
public:
    using ProfileLookup = std::function<void(const std::string& titlePlayerId, std::function<void(const SenderProfile&)>)>;

    MessagingService();
    ~MessagingService() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool ConnectedToPubnub() const { return _client != nullptr; }
    const std::map<std::string, std::unique_ptr<Channel>>& Channels() const { return _channels; }
    Channel* FindChannel(const std::string& id) const;
    vb::hosted::MessagingClient* Client() const { return _client.get(); }
    ::Pellow::MessageHandler* MessageHandler() const { return _messageHandler.get(); }
    ::Pellow::SignalHandler* SignalHandler() const { return _signalHandler.get(); }
    ::Pellow::PresenceHandler* PresenceHandler() const { return _presenceHandler.get(); }
    ::Pellow::MessageSender* MessageSender() const { return _messageSender.get(); }

    // Takes the client and listens to it; subscribes to nothing by itself.
    void ConnectToPubnub(std::unique_ptr<vb::hosted::MessagingClient> client);
    // Rebuilds the channel map from the player, the friends list and the clan, leaves the channels
    // that went, and subscribes to the rest.
    void RefreshChannels();
    void SubscribeToChannels();
    void GetChannelHistory(const std::string& channelName,
                           std::function<void(const std::vector<vb::hosted::MessagingHistoryItem>&)> resultCallback,
                           std::function<void()> onFailure);

    // The player's clan channel, set by the clan service; none when not in a clan.
    void SetClanChannelID(std::optional<std::string> channelID) { _clanChannelID = std::move(channelID); }
    const std::optional<std::string>& ClanChannelID() const { return _clanChannelID; }

    // Profiles of senders by title-player id, for toasts and rows. Unless set, a player of the friends
    // list (or the local player) with their name, anyone else named by the id.
    void SetProfileLookup(ProfileLookup lookup) { _profileLookup = std::move(lookup); }
    void GetPlayerProfile(const std::string& titlePlayerId, std::function<void(const SenderProfile&)> onProfile) const;
    // The title-player id of a publisher known to the friends list (or the local player); none for
    // anyone else.
    std::optional<std::string> KnownTitleIdOf(const std::string& masterPlayerId) const;
    bool IsBlocked(const std::string& masterPlayerId) const;
    // Whether the publisher can have sent a message of that kind naming that sender: clan notices come
    // from the server only, everything else from the player it names (on a clan channel a publisher
    // the game does not know is taken on the server's word).
    bool SenderMatchesPublisher(const Channel* channel, MessageType type, const std::string& sender,
                                const std::string& publisher) const;

    // The subscribe-event dispatch (public for the handlers' tests).
    void OnEvent(const vb::hosted::MessagingEvent& event);

private:
    vb::Routine StartRoutine();

    std::map<std::string, std::unique_ptr<Channel>> _channels;
    std::unique_ptr<vb::hosted::MessagingClient> _client;
    std::unique_ptr<::Pellow::MessageHandler> _messageHandler;
    std::unique_ptr<::Pellow::SignalHandler> _signalHandler;
    std::unique_ptr<::Pellow::PresenceHandler> _presenceHandler;
    std::unique_ptr<::Pellow::MessageSender> _messageSender;
    std::optional<std::string> _clanChannelID;
    ProfileLookup _profileLookup;
};

}  // namespace Pellow
