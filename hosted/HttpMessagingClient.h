#pragma once
#include <cstdint>
#include <memory>
#include <set>

#include "hosted/MessagingClient.h"
#include "hosted/MessagingConnection.h"

namespace vb::hosted {

// The messaging client that speaks velbrook-server's /v1/msg protocol over vb::WebClient: one held
// poll at a time from the last cursor, retried after 1 s, doubling to 30 s, when a poll fails on the
// way (cut or unreadable reply, a reset, a busy server); stopped, not retried, when the server refuses
// the session (401, 403). Nothing of a body or of the token is logged.
class HttpMessagingClient : public MessagingClient {
public:
    // Longer than the server holds a poll (25 s), so that an empty answer comes before the time-out.
    static constexpr float cPollTimeoutSeconds = 35.0f;
    static constexpr float cRequestTimeoutSeconds = 15.0f;
    static constexpr float cFirstRetrySeconds = 1.0f;
    static constexpr float cLongestRetrySeconds = 30.0f;

    explicit HttpMessagingClient(MessagingConnection connection);
    ~HttpMessagingClient() override;

    const std::string& Identity() const override { return _connection.MasterPlayerId; }
    void Subscribe(const std::vector<std::string>& channels, bool withPresence) override;
    void Leave(const std::vector<std::string>& channels) override;
    void Publish(const std::string& channel, const nlohmann::json& message, const nlohmann::json& meta,
                 PublishDone done) override;
    void Signal(const std::string& channel, const std::vector<std::string>& message, PublishDone done) override;
    void History(const std::string& channel, int count, HistoryDone done) override;
    void MessageCounts(const std::vector<std::string>& channels, const std::vector<int64_t>& timetokens,
                       CountsDone done) override;
    void CleanUp() override;
    std::vector<std::string> SubscribedChannels() const override { return {_channels.begin(), _channels.end()}; }

    // For tests: where polling stands.
    bool Polling() const { return _polling; }
    bool PollingStopped() const { return _stopped; }
    int64_t Cursor() const { return _cursor; }
    float NextRetrySeconds() const { return _retrySeconds; }

private:
    using Answer = std::function<void(const MessagingStatus&, const nlohmann::json&)>;
    void Post(const std::string& path, const nlohmann::json& body, Answer answer);
    void StartPolling();
    void Poll();
    void OnPollFailed(const MessagingStatus& status);
    static MessagingStatus StatusOf(long httpStatus, bool gotReply, const std::string& reason);

    MessagingConnection _connection;
    std::set<std::string> _channels;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
    int64_t _cursor = -1;
    bool _polling = false;
    bool _stopped = false;
    bool _cleanedUp = false;
    float _retrySeconds = cFirstRetrySeconds;
};

}  // namespace vb::hosted
