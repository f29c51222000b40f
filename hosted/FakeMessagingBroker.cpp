/*
 * Passes messages between clients in memory. A client call records itself and, for the operations
 * that can fail, asks TakeFailure before it changes the broker. Publishing goes through Send,
 * which stamps the event, stores it if it is a message, and hands it to Dispatch for the channel's
 * subscribers. The broker's state changes within the call, while answers and deliveries are posted
 * for later under the client's _life. Clients own the broker through a shared pointer and the
 * broker keeps raw pointers back, so each client must attach on construction and detach on
 * destruction.
 */
#include "hosted/FakeMessagingBroker.h"

#include <algorithm>

#include "engine/core/DateTime.h"
#include "hosted/DeferredAnswers.h"

namespace vb::hosted {

std::shared_ptr<FakeMessagingBroker> FakeMessagingBroker::Create() {
    // The constructor is private, out of reach of std::make_shared, and Connect needs a shared
    // owner for shared_from_this.
    return std::shared_ptr<FakeMessagingBroker>(new FakeMessagingBroker());
}

std::unique_ptr<FakeMessagingClient> FakeMessagingBroker::Connect(const std::string& identity) {
    return std::make_unique<FakeMessagingClient>(shared_from_this(), identity);
}

void FakeMessagingBroker::FailNext(const std::string& operation, MessagingStatus status, int times) {
    // Failures queue behind those already set for the operation; zero or negative times adds none.
    for (int i = 0; i < times; ++i) _failures[operation].push_back(status);
}

// Uses up one queued failure. The status is written only when this returns true, so callers set it
// to Ok beforehand. Leave and CleanUp never ask, so a failure queued for them has no effect.
bool FakeMessagingBroker::TakeFailure(const std::string& operation, MessagingStatus& status) {
    auto it = _failures.find(operation);
    if (it == _failures.end() || it->second.empty()) return false;
    status = it->second.front();
    it->second.erase(it->second.begin());
    return true;
}

int64_t FakeMessagingBroker::NextTimetoken() {
    // Real seconds, with sub-second digits that are never zero, and never the same twice.
    int64_t now = (DateTime::UtcNow().Ticks() - DateTime::UnixEpochTicks) / 10'000'000 * 10'000'000 + 1'234'567;
    // The clock part is cut to whole seconds, so sends within one second need the step from the
    // last value. At 5.9 seconds now is 50,000,000 + 1,234,567 = 51,234,567, and a second send in
    // that second gets 51,244,568. A clock set back can't lower the result either.
    _lastTimetoken = std::max(now, _lastTimetoken + 10'001);
    return _lastTimetoken;
}

int64_t FakeMessagingBroker::PublishAs(const std::string& publisher, const std::string& channel,
                                       const nlohmann::json& message, const nlohmann::json& meta) {
    MessagingEvent event;
    event.Type = MessagingEvent::Kind::Message;
    event.Channel = channel;
    event.Payload = message;
    event.Metadata = meta;
    event.Publisher = publisher;
    return Send(std::move(event), true);
}

int64_t FakeMessagingBroker::SignalAs(const std::string& publisher, const std::string& channel,
                                      const std::vector<std::string>& message) {
    MessagingEvent event;
    event.Type = MessagingEvent::Kind::Signal;
    event.Channel = channel;
    event.Payload = message;
    event.Publisher = publisher;
    // Signals are delivered but not kept, so history and counts don't include them.
    return Send(std::move(event), false);
}

int64_t FakeMessagingBroker::Send(MessagingEvent event, bool keep) {
    // Stamped before storing and dispatching, so the stored item, the delivered event and the
    // returned value share one timetoken.
    event.Timetoken = NextTimetoken();
    if (keep) _stored[event.Channel].push_back({event.Timetoken, event.Payload, event.Metadata, event.Publisher});
    Dispatch(event);
    return event.Timetoken;
}

// Works on a copy of the subscriber list, paired with the event, so a delivery can be held back
// for the swap. With a swap pending, event A is held whole and goes out only after the next event
// B, giving B, A. B may be on another channel, and until it comes A stays undelivered.
void FakeMessagingBroker::Dispatch(const MessagingEvent& event) {
    std::vector<FakeMessagingClient*> to;
    if (auto it = _subscribers.find(event.Channel); it != _subscribers.end()) to.assign(it->second.begin(), it->second.end());
    std::vector<std::pair<FakeMessagingClient*, MessagingEvent>> now;
    for (auto* client : to) now.emplace_back(client, event);
    if (_swapPending && _held.empty()) {
        _held = std::move(now);
        if (!_held.empty()) return;
        // The event had no subscribers, so there was nothing to hold, and the swap is used up.
        _swapPending = false;
    } else if (_swapPending) {
        _swapPending = false;
        for (auto& held : _held) now.push_back(std::move(held));
        _held.clear();
    }
    for (auto& [client, e] : now) {
        // The pointer is followed only while its client is still attached.
        if (!_clients.count(client)) continue;
        client->Receive(e);
        if (_duplicate) client->Receive(e);
    }
}

void FakeMessagingBroker::Attach(FakeMessagingClient* client) { _clients.insert(client); }

// The pointer has to leave all three containers, or a later Dispatch or Subscribers would use a
// destroyed client.
void FakeMessagingBroker::Detach(FakeMessagingClient* client) {
    _clients.erase(client);
    for (auto& [name, subscribers] : _subscribers) subscribers.erase(client);
    std::erase_if(_held, [client](const auto& held) { return held.first == client; });
}

void FakeMessagingBroker::Subscribe(FakeMessagingClient* client, const std::vector<std::string>& channels) {
    // Subscribers form a set, so subscribing twice to a channel still gives one delivery.
    for (auto& channel : channels) _subscribers[channel].insert(client);
}

void FakeMessagingBroker::Leave(FakeMessagingClient* client, const std::vector<std::string>& channels) {
    for (auto& channel : channels) _subscribers[channel].erase(client);
}

int64_t FakeMessagingBroker::CountAfter(const std::string& channel, int64_t timetoken) const {
    auto it = _stored.find(channel);
    if (it == _stored.end()) return 0;
    // The comparison is strict: with messages at 10, 20 and 30, counting after 20 gives 1.
    return std::count_if(it->second.begin(), it->second.end(),
                         [timetoken](const MessagingHistoryItem& item) { return item.Timetoken > timetoken; });
}

std::vector<FakeMessagingBroker::Call> FakeMessagingBroker::CallsOf(const std::string& operation) const {
    std::vector<Call> calls;
    for (auto& call : _calls)
        if (call.Operation == operation) calls.push_back(call);
    return calls;
}

std::vector<MessagingHistoryItem> FakeMessagingBroker::Stored(const std::string& channel) const {
    auto it = _stored.find(channel);
    return it == _stored.end() ? std::vector<MessagingHistoryItem> {} : it->second;
}

std::set<std::string> FakeMessagingBroker::Subscribers(const std::string& channel) const {
    // Two clients with the same identity appear as one name.
    std::set<std::string> names;
    if (auto it = _subscribers.find(channel); it != _subscribers.end())
        for (auto* client : it->second) names.insert(client->Identity());
    return names;
}

FakeMessagingClient::FakeMessagingClient(std::shared_ptr<FakeMessagingBroker> broker, std::string identity)
    : _broker(std::move(broker)), _identity(std::move(identity)) {
    _broker->Attach(this);
}

FakeMessagingClient::~FakeMessagingClient() { _broker->Detach(this); }

void FakeMessagingClient::Subscribe(const std::vector<std::string>& channels, bool withPresence) {
    _broker->Record({_identity, "subscribe", channels, withPresence});
    MessagingStatus status;
    // _cleanedUp is tested first so that a cleaned-up client doesn't use up a scripted failure.
    // There is no callback, so a failed subscribe shows only in the missing subscription.
    // withPresence is recorded but changes nothing.
    if (_cleanedUp || _broker->TakeFailure("subscribe", status)) return;
    _channels.insert(channels.begin(), channels.end());
    _broker->Subscribe(this, channels);
}

void FakeMessagingClient::Leave(const std::vector<std::string>& channels) {
    _broker->Record({_identity, "leave", channels, nullptr});
    for (auto& channel : channels) _channels.erase(channel);
    _broker->Leave(this, channels);
}

void FakeMessagingClient::Publish(const std::string& channel, const nlohmann::json& message,
                                  const nlohmann::json& meta, PublishDone done) {
    _broker->Record({_identity, "publish", {channel}, message});
    MessagingStatus status = MessagingStatus::Ok();
    int64_t timetoken = 0;
    // The message is stored and dispatched here, before the answer is posted, even when done is
    // empty. A publisher subscribed to the channel gets its own message too. On failure nothing is
    // sent and the timetoken stays 0.
    if (!_broker->TakeFailure("publish", status)) timetoken = _broker->PublishAs(_identity, channel, message, meta);
    if (done) DeferredAnswers::Post([done, status, timetoken] { done(status, timetoken); }, 0.0f, _life);
}

void FakeMessagingClient::Signal(const std::string& channel, const std::vector<std::string>& message,
                                 PublishDone done) {
    _broker->Record({_identity, "signal", {channel}, message});
    MessagingStatus status = MessagingStatus::Ok();
    int64_t timetoken = 0;
    if (!_broker->TakeFailure("signal", status)) timetoken = _broker->SignalAs(_identity, channel, message);
    if (done) DeferredAnswers::Post([done, status, timetoken] { done(status, timetoken); }, 0.0f, _life);
}

void FakeMessagingClient::History(const std::string& channel, int count, HistoryDone done) {
    _broker->Record({_identity, "history", {channel}, count});
    MessagingStatus status = MessagingStatus::Ok();
    std::vector<MessagingHistoryItem> items;
    if (!_broker->TakeFailure("history", status)) {
        items = _broker->Stored(channel);
        // Keeps the newest items, still oldest first: of five items with a count of 2, the first
        // three go. Zero leaves none and a negative count keeps them all.
        if (count >= 0 && items.size() > static_cast<size_t>(count)) items.erase(items.begin(), items.end() - count);
    }
    if (done) DeferredAnswers::Post([done, status, items] { done(status, items); }, 0.0f, _life);
}

void FakeMessagingClient::MessageCounts(const std::vector<std::string>& channels,
                                        const std::vector<int64_t>& timetokens, CountsDone done) {
    _broker->Record({_identity, "counts", channels, timetokens});
    MessagingStatus status = MessagingStatus::Ok();
    std::map<std::string, int64_t> counts;
    // Channels and timetokens pair up by position, and the longer list's extra entries are
    // ignored: three channels with two timetokens give two counts.
    if (!_broker->TakeFailure("counts", status))
        for (size_t i = 0; i < channels.size() && i < timetokens.size(); ++i)
            counts[channels[i]] = _broker->CountAfter(channels[i], timetokens[i]);
    if (done) DeferredAnswers::Post([done, status, counts] { done(status, counts); }, 0.0f, _life);
}

void FakeMessagingClient::CleanUp() {
    // The record and the broker's Leave both read _channels, so they must come before the clear.
    _broker->Record({_identity, "cleanup", {_channels.begin(), _channels.end()}, nullptr});
    _broker->Leave(this, {_channels.begin(), _channels.end()});
    _channels.clear();
    // From here Subscribe and Receive do nothing but record the call or return.
    _cleanedUp = true;
    _life = std::make_shared<int>(0);  // answers and events already queued are dropped
}

std::vector<std::string> FakeMessagingClient::SubscribedChannels() const { return {_channels.begin(), _channels.end()}; }

void FakeMessagingClient::Receive(const MessagingEvent& event) {
    if (_cleanedUp) return;
    // The event is copied because the broker's own copy ends with Dispatch, and _life guards the
    // captured pointer.
    DeferredAnswers::Post([this, event] { Deliver(event); }, 0.0f, _life);
}

}  // namespace vb::hosted
