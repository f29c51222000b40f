#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vb::hosted {

// How a messaging request ended.
struct MessagingStatus {
    bool Error = false;
    int StatusCode = 0;        // HTTP-like status; 200 on success, 0 when nothing answered
    std::string Category;      // "ok", "network", "access-denied", "bad-request", "bad-reply", "no-client"
    std::string ErrorData;     // short reason, never a request or reply body

    static MessagingStatus Ok() { return {false, 200, "ok", {}}; }
    static MessagingStatus Failed(int code, std::string category, std::string data) {
        return {true, code, std::move(category), std::move(data)};
    }
};

// What the service delivers to a subscriber, on the main thread.
struct MessagingEvent {
    enum class Kind { Message, Signal, Presence };
    Kind Type = Kind::Message;
    std::string Channel;
    nlohmann::json Payload;   // a message's string map, or a signal's string array
    int64_t Timetoken = 0;    // 100 ns since 1970 UTC, stamped by the service
    nlohmann::json Metadata;  // the publisher's metadata; null when none
    std::string Publisher;    // the publisher's master id as the service knows it, or "server"
};

// One stored message of a channel.
struct MessagingHistoryItem {
    int64_t Timetoken = 0;
    nlohmann::json Entry;
    nlohmann::json Metadata;
    std::string Publisher;
};

// The game's client of the publish/subscribe messaging service. Every answer and event arrives on
// the main thread on a later frame than the call, never inside it.
class MessagingClient {
public:
    using Listener = std::function<void(const MessagingEvent&)>;
    using PublishDone = std::function<void(const MessagingStatus&, int64_t timetoken)>;
    using HistoryDone = std::function<void(const MessagingStatus&, const std::vector<MessagingHistoryItem>&)>;
    using CountsDone = std::function<void(const MessagingStatus&, const std::map<std::string, int64_t>&)>;

    virtual ~MessagingClient() = default;

    // The identity the service knows this client by (the local player's master id).
    virtual const std::string& Identity() const = 0;
    // Where subscribed events go; one listener.
    void SetListener(Listener listener) { _listener = std::move(listener); }

    // Adds the channels to the subscription (presence asks for join and leave events too).
    virtual void Subscribe(const std::vector<std::string>& channels, bool withPresence) = 0;
    // Stops receiving the channels.
    virtual void Leave(const std::vector<std::string>& channels) = 0;
    // Publishes a string map; `meta` may be null.
    virtual void Publish(const std::string& channel, const nlohmann::json& message, const nlohmann::json& meta,
                         PublishDone done) = 0;
    // Sends a short string array (not kept in history).
    virtual void Signal(const std::string& channel, const std::vector<std::string>& message, PublishDone done) = 0;
    // The channel's last `count` messages, oldest first, with timetokens and metadata.
    virtual void History(const std::string& channel, int count, HistoryDone done) = 0;
    // For each channel, the number of messages published after its timetoken (same order).
    virtual void MessageCounts(const std::vector<std::string>& channels, const std::vector<int64_t>& timetokens,
                               CountsDone done) = 0;
    // Leaves every channel and stops all requests; no event or answer arrives after it.
    virtual void CleanUp() = 0;

    // The channels subscribed now.
    virtual std::vector<std::string> SubscribedChannels() const = 0;

protected:
    void Deliver(const MessagingEvent& event) const {
        if (_listener) _listener(event);
    }

private:
    Listener _listener;
};

}  // namespace vb::hosted
