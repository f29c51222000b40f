#pragma once
#include <map>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "hosted/MessagingClient.h"

namespace Pellow {

class MessagingService;

// Presence events: when a friend was last seen online. The service's dispatch passes none on yet.
class PresenceHandler {
public:
    explicit PresenceHandler(MessagingService* service) : _service(service) {}

    void ProcessPresence(const vb::hosted::MessagingEvent& presence);
    // By title-player id, in UTC.
    const std::map<std::string, vb::DateTime>& LastSeenOnline() const { return _lastSeen; }

    vb::Event<const vb::hosted::MessagingEvent&> OnReceivedChatMessage;

private:
    MessagingService* _service;
    std::map<std::string, vb::DateTime> _lastSeen;
};

}  // namespace Pellow
