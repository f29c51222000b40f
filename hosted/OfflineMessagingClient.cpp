/*
 * Fails publish, signal, history and count requests with one shared Unreachable status, posted
 * through DeferredAnswers so that the callback does not run inside the request. The result beside
 * the status is zero or empty.
 */
#include "hosted/OfflineMessagingClient.h"

#include "hosted/DeferredAnswers.h"

namespace vb::hosted {

MessagingStatus OfflineMessagingClient::Unreachable() {
    return MessagingStatus::Failed(0, "network", "the messaging service cannot be reached");
}

void OfflineMessagingClient::Publish(const std::string&, const nlohmann::json&, const nlohmann::json&,
                                     PublishDone done) {
    // Without a callback nothing is posted, since calling an empty std::function would throw.
    if (done) DeferredAnswers::Post([done] { done(Unreachable(), 0); });
}

void OfflineMessagingClient::Signal(const std::string&, const std::vector<std::string>&, PublishDone done) {
    if (done) DeferredAnswers::Post([done] { done(Unreachable(), 0); });
}

void OfflineMessagingClient::History(const std::string&, int, HistoryDone done) {
    if (done) DeferredAnswers::Post([done] { done(Unreachable(), {}); });
}

void OfflineMessagingClient::MessageCounts(const std::vector<std::string>&, const std::vector<int64_t>&,
                                           CountsDone done) {
    if (done) DeferredAnswers::Post([done] { done(Unreachable(), {}); });
}

}  // namespace vb::hosted
