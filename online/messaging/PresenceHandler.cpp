#include "online/messaging/PresenceHandler.h"

#include "foundation/records/ClientPlayerInfo.h"
#include "online/messaging/MessagingService.h"
#include "online/messaging/SharedMessagingUtils.h"

namespace Pellow {

void PresenceHandler::ProcessPresence(const vb::hosted::MessagingEvent& presence) {
    if (!_service || presence.Publisher == ClientPlayerInfo::MasterPlayerID()) return;
    if (!_service->FindChannel(presence.Channel)) return;
    // The client identity is the master id; friends are known by title id.
    auto titleId = _service->KnownTitleIdOf(presence.Publisher);
    if (!titleId) return;
    _lastSeen[*titleId] = SharedMessagingUtils::TimetokenToDatetime(presence.Timetoken);
}

}  // namespace Pellow
