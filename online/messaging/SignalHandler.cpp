/*
 * Turns a signal on the player's own channel into a refresh of the friends list and, except for a
 * removal, a toast about the sender. ProcessSignal parses and filters the event, then hands it to
 * Handle. Handle asks for the profile only after the refresh has succeeded, because the publisher
 * of a new invite may not be known before it.
 */
#include "online/messaging/SignalHandler.h"

#include "engine/core/Log.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "online/backend/ProfileService.h"
#include "online/messaging/MessageHandler.h"
#include "online/messaging/MessagingService.h"
#include "online/messaging/SharedMessagingUtils.h"
#include "online/social/SeenService.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow {

using ServiceLocator::Service;

void SignalHandler::ProcessSignal(const vb::hosted::MessagingEvent& signal) {
    std::string sender;
    int typeValue = 0;
    const auto& payload = signal.Payload;
    // The payload is a sender id and a type written as text, so ["T1", "2"] is a FriendInvite from
    // T1. The size is tested before the elements are read. A malformed payload keeps type 0, which
    // is still logged and then dropped by the range check.
    bool wellFormed = payload.is_array() && payload.size() >= 2 && payload[0].is_string() && payload[1].is_string();
    if (wellFormed) {
        sender = payload[0].get<std::string>();
        if (!MessageHandler::ParseInt(payload[1].get<std::string>(), typeValue)) {
            vb::Log::Error("Could not get int from signal arrayMessage " + sender);
            typeValue = 0;
        }
    }
    auto type = static_cast<SignalType>(typeValue);
    vb::Log::Info(std::string(cMessagingLogTag) + "Signal Received: channel = '" + signal.Channel +
                  "', messageType = " + SignalTypeName(type));
    if (signal.Channel != SharedMessagingUtils::GetPersonalChannelID(ClientPlayerInfo::MasterPlayerID())) return;
    if (typeValue < 1 || typeValue > 4) return;
    // A publisher that is not known yet passes here, as a first invite has to; Handle compares
    // again once the list is fresh.
    if (_service)
        if (auto known = _service->KnownTitleIdOf(signal.Publisher); known && *known != sender) {
            vb::Log::Error("Dropped a signal that names another sender");
            return;
        }
    Handle(type, sender, signal.Publisher);
}

void SignalHandler::Handle(SignalType type, const std::string& sender, const std::string& publisher) {
    auto* profiles = Service<ProfileService>::Get();
    if (!profiles) return;
    bool checkReferrals = type == SignalType::ReferredFriendAccepted;
    MessagingService* service = _service;
    // Captured by value, since the refresh may finish after Handle and its arguments are gone.
    // Without a service the list is still refreshed, but there is no toast.
    auto onSuccess = [type, sender, publisher, service] {
        if (type == SignalType::RemovedFriend || !service) return;
        if (type == SignalType::FriendInvite)
            if (auto* seen = Service<SeenService>::Get()) seen->RefreshSeenFriendInvites();
        // The refreshed list knows the publisher now (as a friend or an invite): the sender named in
        // the signal must be that player.
        auto known = service->KnownTitleIdOf(publisher);
        // Stricter than the check in ProcessSignal: a publisher still unknown after the refresh is
        // dropped too.
        if (!known || *known != sender) {
            vb::Log::Error("Dropped a signal whose sender is not on the friends list");
            return;
        }
        service->GetPlayerProfile(sender, [type](const SenderProfile& profile) {
            auto* notifications = Service<NotificationService>::Get();
            if (!notifications) return;
            if (type == SignalType::FriendInvite)
                notifications->ShowFriendInviteNotification(profile);
            else
                notifications->ShowFriendAcceptedNotification(profile);
        });
    };
    // A removal has nothing to announce, so it passes no callback.
    if (type == SignalType::RemovedFriend)
        profiles->ClientPlayerFriends().Refresh(false, nullptr, nullptr);
    else
        profiles->ClientPlayerFriends().Refresh(checkReferrals, onSuccess, nullptr);
}

}  // namespace Pellow
