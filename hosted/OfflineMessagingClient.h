#pragma once
#include "hosted/MessagingClient.h"

namespace vb::hosted {

// The messaging client of a game that cannot reach the service: every request fails as a network
// error on a later frame, and nothing is ever delivered.
class OfflineMessagingClient : public MessagingClient {
public:
    explicit OfflineMessagingClient(std::string identity) : _identity(std::move(identity)) {}

    const std::string& Identity() const override { return _identity; }
    void Subscribe(const std::vector<std::string>&, bool) override {}
    void Leave(const std::vector<std::string>&) override {}
    void Publish(const std::string& channel, const nlohmann::json& message, const nlohmann::json& meta,
                 PublishDone done) override;
    void Signal(const std::string& channel, const std::vector<std::string>& message, PublishDone done) override;
    void History(const std::string& channel, int count, HistoryDone done) override;
    void MessageCounts(const std::vector<std::string>& channels, const std::vector<int64_t>& timetokens,
                       CountsDone done) override;
    void CleanUp() override {}
    std::vector<std::string> SubscribedChannels() const override { return {}; }

    static MessagingStatus Unreachable();

private:
    std::string _identity;
};

}  // namespace vb::hosted
