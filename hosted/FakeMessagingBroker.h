#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hosted/MessagingClient.h"

namespace vb::hosted {

class FakeMessagingClient;

// An in-memory publish/subscribe service that several clients share, for tests: it stamps strictly
// increasing timetokens with sub-second digits, keeps every channel's messages for history and counts,
// and delivers each event to every subscriber of its channel on a later frame. Faults can be set up
// ahead: an error status for the next calls of an operation, every delivery doubled, the next two
// deliveries swapped. Every call is recorded.
class FakeMessagingBroker : public std::enable_shared_from_this<FakeMessagingBroker> {
public:
    struct Call {
        std::string Client;     // the caller's identity
        std::string Operation;  // "subscribe", "leave", "publish", "signal", "history", "counts", "cleanup"
        std::vector<std::string> Channels;
        nlohmann::json Payload;
    };

    static std::shared_ptr<FakeMessagingBroker> Create();

    // A client of this broker known by `identity`.
    std::unique_ptr<FakeMessagingClient> Connect(const std::string& identity);

    // The next `times` calls of `operation` answer with this error status (and change nothing).
    void FailNext(const std::string& operation, MessagingStatus status, int times = 1);
    // Every event is delivered twice while on.
    void SetDuplicateDelivery(bool on) { _duplicate = on; }
    // The next two events delivered arrive the other way round.
    void SwapNextTwoDeliveries() { _swapPending = true; }
    // Publishes as the service itself (clan notices), or as any identity.
    int64_t PublishAs(const std::string& publisher, const std::string& channel, const nlohmann::json& message,
                      const nlohmann::json& meta = nullptr);
    int64_t SignalAs(const std::string& publisher, const std::string& channel, const std::vector<std::string>& message);

    const std::vector<Call>& Calls() const { return _calls; }
    std::vector<Call> CallsOf(const std::string& operation) const;
    std::vector<MessagingHistoryItem> Stored(const std::string& channel) const;
    std::set<std::string> Subscribers(const std::string& channel) const;

    // Client side (FakeMessagingClient).
    void Record(Call call) { _calls.push_back(std::move(call)); }
    bool TakeFailure(const std::string& operation, MessagingStatus& status);
    void Attach(FakeMessagingClient* client);
    void Detach(FakeMessagingClient* client);
    void Subscribe(FakeMessagingClient* client, const std::vector<std::string>& channels);
    void Leave(FakeMessagingClient* client, const std::vector<std::string>& channels);
    int64_t Send(MessagingEvent event, bool keep);
    int64_t CountAfter(const std::string& channel, int64_t timetoken) const;

private:
    FakeMessagingBroker() = default;
    int64_t NextTimetoken();
    void Dispatch(const MessagingEvent& event);

    int64_t _lastTimetoken = 0;
    std::map<std::string, std::vector<MessagingHistoryItem>> _stored;
    std::map<std::string, std::set<FakeMessagingClient*>> _subscribers;
    std::set<FakeMessagingClient*> _clients;
    std::map<std::string, std::vector<MessagingStatus>> _failures;
    std::vector<Call> _calls;
    bool _duplicate = false;
    bool _swapPending = false;
    std::vector<std::pair<FakeMessagingClient*, MessagingEvent>> _held;
};

// One player's connection to a FakeMessagingBroker.
class FakeMessagingClient : public MessagingClient {
public:
    FakeMessagingClient(std::shared_ptr<FakeMessagingBroker> broker, std::string identity);
    ~FakeMessagingClient() override;

    const std::string& Identity() const override { return _identity; }
    void Subscribe(const std::vector<std::string>& channels, bool withPresence) override;
    void Leave(const std::vector<std::string>& channels) override;
    void Publish(const std::string& channel, const nlohmann::json& message, const nlohmann::json& meta,
                 PublishDone done) override;
    void Signal(const std::string& channel, const std::vector<std::string>& message, PublishDone done) override;
    void History(const std::string& channel, int count, HistoryDone done) override;
    void MessageCounts(const std::vector<std::string>& channels, const std::vector<int64_t>& timetokens,
                       CountsDone done) override;
    void CleanUp() override;
    std::vector<std::string> SubscribedChannels() const override;

    // Broker side: queues the event for a later frame.
    void Receive(const MessagingEvent& event);

private:
    std::shared_ptr<FakeMessagingBroker> _broker;
    std::string _identity;
    std::set<std::string> _channels;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
    bool _cleanedUp = false;
};

}  // namespace vb::hosted
