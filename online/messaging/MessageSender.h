#pragma once
#include <map>
#include <string>

namespace Pellow {

class MessagingService;

// Writes chat messages and friendship signals in the formats the backend shares.
class MessageSender {
public:
    explicit MessageSender(MessagingService* service) : _service(service) {}

    // {"messagetype": "1", "playerid": the sender's title id, "msg": Base64 of the trimmed text}.
    void PublishChatMessage(const std::string& channelName, const std::string& playerTitleID, const std::string& messageBody);
    void PublishMessage(const std::string& channelName, const std::map<std::string, std::string>& message);
    // Sends [message["playerid"], message["messagetype"]] as a signal.
    void PublishSignal(const std::string& channelName, const std::map<std::string, std::string>& message);

    // Each to the friend's personal channel, by the friend's master id.
    void NotifyPlayerOfFriendInvite(const std::string& friendMasterId);
    void NotifyPlayerOfFriendInviteAccepted(const std::string& friendMasterId);
    void NotifyPlayerOfReferredFriendAccepted(const std::string& friendMasterId);
    void NotifyPlayerOfFriendRemoved(const std::string& friendMasterId);

private:
    void Notify(const std::string& friendMasterId, int type);
    MessagingService* _service;
};

}  // namespace Pellow
