#pragma once
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Channels.h"

namespace velbrook::server {

class Database;
class PollWaiters;

// Appends chat messages in batches: publishers queue their event and wait, one thread writes all
// waiting events in one transaction. Under load a batch grows instead of every publisher queuing
// for the write lock on its own.
class EventWriter {
public:
    EventWriter(Database& db, PollWaiters& waiters);
    ~EventWriter();
    // The event's timetoken once it is committed; throws when the batch could not be written. The
    // writer wakes the polls of `wake` itself, as soon as the batch is in.
    int64_t Append(const std::string& channel, Channels::EventKind kind, const std::string& publisher,
                   nlohmann::json payload, nlohmann::json meta, std::vector<std::string> wake);

private:
    struct Pending {
        std::string Channel;
        Channels::EventKind Kind;
        std::string Publisher;
        nlohmann::json Payload;
        nlohmann::json Meta;
        std::vector<std::string> Wake;
        std::promise<int64_t> Done;
    };
    void Loop();

    Database& _db;
    PollWaiters& _waiters;
    std::mutex _mutex;
    std::condition_variable _queued;
    std::deque<Pending> _queue;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace velbrook::server
