#pragma once
#include <string>

#include "engine/core/Event.h"
#include "hosted/MessagingClient.h"
#include "online/messaging/MessagingTypes.h"

namespace Pellow {

class MessagingService;

// Reads the friendship signals sent to the player's personal channel: each refreshes the friends
// list and, for invites and acceptances, toasts the sender. A signal whose sender id is not its
// publisher's is dropped.
class SignalHandler {
public:
    explicit SignalHandler(MessagingService* service) : _service(service) {}

    void ProcessSignal(const vb::hosted::MessagingEvent& signal);

    vb::Event<const vb::hosted::MessagingEvent&> OnReceivedChatMessage;

private:
    void Handle(SignalType type, const std::string& sender, const std::string& publisher);
    MessagingService* _service;
};

}  // namespace Pellow
