/*
 * Turns messaging calls into JSON requests and keeps one poll loop running that hands incoming
 * events to the listener. The one-shot calls go through Post, which gives their lambdas either an
 * error with null JSON or an object to check further. Polling begins with the cursor of a
 * successful subscribe; after that Poll is called again from its own reply handler, with
 * OnPollFailed adding a delay or ending the loop. Callbacks hold a weak reference to _life, so
 * dropping or replacing it silences answers still under way.
 */
#include "hosted/HttpMessagingClient.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/web/WebClient.h"
#include "hosted/DeferredAnswers.h"

namespace vb::hosted {

namespace {
// Replies the client reads: a poll carries at most 100 events of at most 4 KiB each.
constexpr size_t kMaxReplyBytes = 1u << 20;

// Anything not listed counts as "network", so a 500 and a missing reply share one category.
std::string CategoryOf(long status) {
    if (status == 401 || status == 403) return "access-denied";
    if (status == 400 || status == 404 || status == 413) return "bad-request";
    return "network";
}
}  // namespace

// Strips every trailing slash, since each path begins with one: "host//" becomes "host", and a
// poll goes to "host/v1/msg/poll".
HttpMessagingClient::HttpMessagingClient(MessagingConnection connection) : _connection(std::move(connection)) {
    while (!_connection.BaseUrl.empty() && _connection.BaseUrl.back() == '/') _connection.BaseUrl.pop_back();
}

HttpMessagingClient::~HttpMessagingClient() { _life.reset(); }

// Without a reply the status code is 0, which OnPollFailed retries, since only 401 and 403 stop
// it.
MessagingStatus HttpMessagingClient::StatusOf(long httpStatus, bool gotReply, const std::string& reason) {
    if (!gotReply) return MessagingStatus::Failed(0, "network", reason);
    return MessagingStatus::Failed(static_cast<int>(httpStatus), CategoryOf(httpStatus), reason);
}

void HttpMessagingClient::Post(const std::string& path, const nlohmann::json& body, Answer answer) {
    WebRequest request;
    request.method = "POST";
    request.url = _connection.BaseUrl + path;
    request.headers = {{"Authorization", "Bearer " + _connection.SessionToken}, {"Content-Type", "application/json"}};
    request.body = body.dump();
    request.timeoutSeconds = cRequestTimeoutSeconds;
    request.maxBodyBytes = kMaxReplyBytes;
    std::weak_ptr<int> life = _life;
    WebClient::Send(request, [life, answer, path](const WebResult& result) {
        if (life.expired() || !answer) return;
        if (!result.ok()) {
            answer(StatusOf(result.status, result.status != 0, path + ": " + (result.status ? "refused" : result.message)),
                   nullptr);
            return;
        }
        // With exceptions switched off, bad JSON yields a discarded value. Arrays and bare values
        // are turned away too, so the callers can use contains() and value() on an object.
        auto json = nlohmann::json::parse(result.body, nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            answer(MessagingStatus::Failed(static_cast<int>(result.status), "bad-reply", path + ": unreadable reply"),
                   nullptr);
            return;
        }
        answer(MessagingStatus::Ok(), json);
    });
}

void HttpMessagingClient::Subscribe(const std::vector<std::string>& channels, bool) {
    if (_cleanedUp || channels.empty()) return;
    // Filled before the server answers, so SubscribedChannels lists the channels asked for,
    // whatever the outcome.
    _channels.insert(channels.begin(), channels.end());
    std::weak_ptr<int> life = _life;
    Post("/v1/msg/subscribe", {{"channels", channels}}, [this, life](const MessagingStatus& status, const nlohmann::json& reply) {
        if (life.expired()) return;
        if (status.Error) {
            Log::Error("Messaging subscribe failed: status " + std::to_string(status.StatusCode) + ", " + status.Category);
            return;
        }
        if (!reply.contains("cursor") || !reply["cursor"].is_number_integer()) {
            Log::Error("Messaging subscribe failed: the reply has no cursor");
            return;
        }
        // The cursor is taken only when no loop runs. While one does, jumping to the new cursor
        // could pass over events the running poll has yet to deliver. After a refusal or CleanUp,
        // polling is not started again.
        if (!_polling && !_stopped) {
            _cursor = reply["cursor"].get<int64_t>();
            StartPolling();
        }
    });
}

void HttpMessagingClient::Leave(const std::vector<std::string>& channels) {
    if (channels.empty()) return;
    for (auto& channel : channels) _channels.erase(channel);
    Post("/v1/msg/leave", {{"channels", channels}}, [](const MessagingStatus& status, const nlohmann::json&) {
        if (status.Error) Log::Error("Messaging leave failed: status " + std::to_string(status.StatusCode));
    });
}

void HttpMessagingClient::Publish(const std::string& channel, const nlohmann::json& message,
                                  const nlohmann::json& meta, PublishDone done) {
    nlohmann::json body = {{"channel", channel}, {"message", message}};
    if (!meta.is_null()) body["meta"] = meta;
    Post("/v1/msg/publish", body, [done](const MessagingStatus& status, const nlohmann::json& reply) {
        if (!done) return;
        // On failure the reply is null, and value() throws on anything but an object, so the error
        // is tested first. A successful reply without a timetoken also gives 0.
        int64_t timetoken = status.Error ? 0 : reply.value("timetoken", int64_t {0});
        done(status, timetoken);
    });
}

void HttpMessagingClient::Signal(const std::string& channel, const std::vector<std::string>& message,
                                 PublishDone done) {
    Post("/v1/msg/signal", {{"channel", channel}, {"message", message}},
         [done](const MessagingStatus& status, const nlohmann::json& reply) {
             if (!done) return;
             done(status, status.Error ? 0 : reply.value("timetoken", int64_t {0}));
         });
}

void HttpMessagingClient::History(const std::string& channel, int count, HistoryDone done) {
    Post("/v1/msg/history", {{"channel", channel}, {"count", count}},
         [done](const MessagingStatus& status, const nlohmann::json& reply) {
             if (!done) return;
             std::vector<MessagingHistoryItem> items;
             if (status.Error) return done(status, items);
             if (!reply.contains("messages") || !reply["messages"].is_array())
                 return done(MessagingStatus::Failed(200, "bad-reply", "history: no messages"), items);
             for (auto& m : reply["messages"]) {
                 // An entry without an integer timetoken is dropped and the rest kept. A missing
                 // message or meta becomes null, a missing publisher an empty string.
                 if (!m.is_object() || !m.contains("timetoken") || !m["timetoken"].is_number_integer()) continue;
                 items.push_back({m["timetoken"].get<int64_t>(), m.value("message", nlohmann::json()),
                                  m.value("meta", nlohmann::json()),
                                  m.contains("publisher") && m["publisher"].is_string() ? m["publisher"].get<std::string>() : ""});
             }
             done(status, items);
         });
}

void HttpMessagingClient::MessageCounts(const std::vector<std::string>& channels,
                                        const std::vector<int64_t>& timetokens, CountsDone done) {
    nlohmann::json asked = nlohmann::json::object();
    // Pairs the lists by index up to the end of the shorter: channels {a, b} with timetokens {5}
    // ask for {"a": 5}. A channel named twice keeps its last timetoken.
    for (size_t i = 0; i < channels.size() && i < timetokens.size(); ++i) asked[channels[i]] = timetokens[i];
    Post("/v1/msg/counts", {{"channels", asked}}, [done](const MessagingStatus& status, const nlohmann::json& reply) {
        if (!done) return;
        std::map<std::string, int64_t> counts;
        if (status.Error) return done(status, counts);
        if (!reply.contains("channels") || !reply["channels"].is_object())
            return done(MessagingStatus::Failed(200, "bad-reply", "counts: no channels"), counts);
        for (auto& [name, count] : reply["channels"].items())
            if (count.is_number_integer()) counts[name] = count.get<int64_t>();
        done(status, counts);
    });
}

// Ends listening for good: Subscribe and Poll return early from then on. Publishing, history and
// counts still get answers, because they pick up the new _life.
void HttpMessagingClient::CleanUp() {
    if (_cleanedUp) return;
    // Leave gets a copy because it erases from _channels while walking its list. Its answer is
    // dropped, as that request holds the old _life.
    Leave({_channels.begin(), _channels.end()});
    _cleanedUp = true;
    _polling = false;
    _stopped = true;
    // Whatever is still on its way (a held poll among it) finds nobody waiting.
    _life = std::make_shared<int>(0);
}

void HttpMessagingClient::StartPolling() {
    _polling = true;
    Poll();
}

// Sends one held request from _cursor. The next goes out only from its reply handler or after the
// retry delay, so polls do not overlap.
void HttpMessagingClient::Poll() {
    if (_cleanedUp || _stopped) return;
    WebRequest request;
    request.method = "GET";
    request.url = _connection.BaseUrl + "/v1/msg/poll";
    request.query = {{"cursor", std::to_string(_cursor)}};
    request.headers = {{"Authorization", "Bearer " + _connection.SessionToken}};
    request.timeoutSeconds = cPollTimeoutSeconds;
    // A full poll carries about 100 × 4 KiB = 400 KiB of events, under the 1 MiB limit.
    request.maxBodyBytes = kMaxReplyBytes;
    std::weak_ptr<int> life = _life;
    WebClient::Send(request, [this, life](const WebResult& result) {
        if (life.expired()) return;
        if (!result.ok()) {
            OnPollFailed(StatusOf(result.status, result.status != 0, result.status ? "refused" : result.message));
            return;
        }
        auto reply = nlohmann::json::parse(result.body, nullptr, false);
        if (reply.is_discarded() || !reply.is_object() || !reply.contains("cursor") ||
            !reply["cursor"].is_number_integer() || !reply.contains("events") || !reply["events"].is_array()) {
            OnPollFailed(MessagingStatus::Failed(static_cast<int>(result.status), "bad-reply", "unreadable poll reply"));
            return;
        }
        // A readable reply, even one with no events, puts the delay back to 1 s.
        _retrySeconds = cFirstRetrySeconds;
        int64_t next = reply["cursor"].get<int64_t>();
        for (auto& e : reply["events"]) {
            // Malformed events, and below them those of an unknown type, are skipped one by one;
            // the cursor still moves past the batch, so one bad event cannot hold up the loop.
            if (!e.is_object() || !e.contains("timetoken") || !e["timetoken"].is_number_integer() ||
                !e.contains("channel") || !e["channel"].is_string())
                continue;
            MessagingEvent event;
            std::string type = e.value("type", std::string());
            if (type == "message")
                event.Type = MessagingEvent::Kind::Message;
            else if (type == "signal")
                event.Type = MessagingEvent::Kind::Signal;
            else if (type == "presence")
                event.Type = MessagingEvent::Kind::Presence;
            else
                continue;
            event.Channel = e["channel"].get<std::string>();
            event.Timetoken = e["timetoken"].get<int64_t>();
            event.Payload = e.value("message", nlohmann::json());
            event.Metadata = e.value("meta", nlohmann::json());
            if (e.contains("publisher") && e["publisher"].is_string()) event.Publisher = e["publisher"].get<std::string>();
            Deliver(event);
            // The listener may also have destroyed the client, so no member, _cursor included, may
            // be touched before this check.
            if (life.expired()) return;  // the listener cleaned this client up
        }
        _cursor = next;
        Poll();
    });
}

void HttpMessagingClient::OnPollFailed(const MessagingStatus& status) {
    // A refused session ends the loop, and _stopped keeps later subscribes from starting it again.
    if (status.StatusCode == 401 || status.StatusCode == 403) {
        Log::Error("Messaging poll refused (status " + std::to_string(status.StatusCode) +
                   "): the session is not accepted; polling stops");
        _stopped = true;
        _polling = false;
        return;
    }
    // The current delay is used before it is doubled: failures in a row wait 1, 2, 4, 8, 16 and
    // then 30 s, as 32 is cut to the limit.
    float wait = _retrySeconds;
    Log::Warning("Messaging poll failed (status " + std::to_string(status.StatusCode) + ", " + status.Category +
                 "); retrying in " + std::to_string(static_cast<int>(wait)) + " s");
    _retrySeconds = std::min(_retrySeconds * 2.0f, cLongestRetrySeconds);
    std::weak_ptr<int> life = _life;
    // _polling stays true during the wait, so a subscribe answered meanwhile does not start a
    // second loop.
    DeferredAnswers::Post([this, life] {
        if (!life.expired()) Poll();
    }, wait, _life);
}

}  // namespace vb::hosted
