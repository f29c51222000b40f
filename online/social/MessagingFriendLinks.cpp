/*
 * Forwards channel rebuilds and friend signals to the messaging service. The service is looked up
 * anew on each call and no pointer to it is kept, so it may be registered, replaced or dropped
 * between calls.
 */
#include "online/social/MessagingFriendLinks.h"

#include "foundation/services/Service.h"
#include "online/messaging/MessageSender.h"
#include "online/messaging/MessagingService.h"

namespace Pellow {

namespace {
MessageSender* Sender() {
    auto* messaging = ServiceLocator::Service<MessagingService>::Get();
    // Null stands for both a missing service and a service without a sender, so callers test one
    // pointer.
    return messaging ? messaging->MessageSender() : nullptr;
}
}  // namespace

void MessagingFriendLinks::RefreshChannels() {
    if (auto* messaging = ServiceLocator::Service<MessagingService>::Get()) messaging->RefreshChannels();
}

void MessagingFriendLinks::NotifyPlayerOfFriendInvite(const std::string& id) {
    if (auto* sender = Sender()) sender->NotifyPlayerOfFriendInvite(id);
}

void MessagingFriendLinks::NotifyPlayerOfFriendInviteAccepted(const std::string& id) {
    if (auto* sender = Sender()) sender->NotifyPlayerOfFriendInviteAccepted(id);
}

void MessagingFriendLinks::NotifyPlayerOfReferredFriendAccepted(const std::string& id) {
    if (auto* sender = Sender()) sender->NotifyPlayerOfReferredFriendAccepted(id);
}

void MessagingFriendLinks::NotifyPlayerOfFriendRemoved(const std::string& id) {
    if (auto* sender = Sender()) sender->NotifyPlayerOfFriendRemoved(id);
}

MessagingFriendLinks& MessagingFriendLinks::Shared() {
    // Built on the first call and kept until the program exits; it holds no state of its own.
    static MessagingFriendLinks links;
    return links;
}

}  // namespace Pellow
