#pragma once
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "server/Channels.h"

namespace velbrook::server {

class Database;

// Appends chat messages in batches: publishers queue their event and wait, one thread writes all
// waiting events in one transaction. Under load a batch grows instead of every publisher queuing
// for the write lock on its own.
class EventWriter {
public:
    explicit EventWriter(Database& db);
    ~EventWriter();
    // The event's timetoken once it is committed; throws when the batch could not be written.
    int64_t Append(const std::string& channel, Channels::EventKind kind, const std::string& publisher,
                   nlohmann::json payload, nlohmann::json meta);

private:
    struct Pending {
        std::string Channel;
        Channels::EventKind Kind;
        std::string Publisher;
        nlohmann::json Payload;
        nlohmann::json Meta;
        std::promise<int64_t> Done;
    };
    void Loop();

    Database& _db;
    std::mutex _mutex;
    std::condition_variable _queued;
    std::deque<Pending> _queue;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace velbrook::server
