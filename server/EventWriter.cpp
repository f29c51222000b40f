/*
 * Hands events from many publishing threads to one writer thread through a queue guarded by
 * _mutex. Append blocks on a future that Loop fulfils once the event's batch is committed, or
 * fails with the batch's exception.
 */
#include "server/EventWriter.h"

#include "server/Database.h"
#include "server/PollWaiters.h"

namespace velbrook::server {

// _thread is the last member, so the mutex, queue and flag exist before Loop starts using them.
EventWriter::EventWriter(Database& db, PollWaiters& waiters) : _db(db), _waiters(waiters), _thread([this] { Loop(); }) {}

EventWriter::~EventWriter() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _queued.notify_all();
    // Waits until Loop has written what was still queued.
    _thread.join();
}

int64_t EventWriter::Append(const std::string& channel, Channels::EventKind kind, const std::string& publisher,
                            nlohmann::json payload, nlohmann::json meta, std::vector<std::string> wake) {
    std::future<int64_t> done;
    {
        std::lock_guard lock(_mutex);
        if (_stopping) throw std::runtime_error("the server is stopping");
        _queue.push_back({channel, kind, publisher, std::move(payload), std::move(meta), std::move(wake), {}});
        // Taken under the lock, before Loop can swap the entry out of the queue.
        done = _queue.back().Done.get_future();
    }
    _queued.notify_one();
    return done.get();
}

void EventWriter::Loop() {
    for (;;) {
        std::deque<Pending> batch;
        {
            std::unique_lock lock(_mutex);
            _queued.wait(lock, [&] { return _stopping || !_queue.empty(); });
            // Empty after the wait means stopping with nothing left to write.
            if (_queue.empty()) return;
            batch.swap(_queue);
        }
        std::vector<int64_t> timetokens;
        try {
            Transaction transaction(_db, true);
            for (auto& event : batch)
                timetokens.push_back(Channels::Append(_db, event.Channel, event.Kind, event.Publisher, event.Payload, event.Meta));
            transaction.Commit();
        } catch (...) {
            // One failing event rolls back the whole batch, so every publisher in it gets the
            // exception.
            for (auto& event : batch) event.Done.set_exception(std::current_exception());
            continue;
        }
        std::vector<std::string> wake;
        for (auto& event : batch) wake.insert(wake.end(), event.Wake.begin(), event.Wake.end());
        // Polls are woken only after the commit, when the new events can be read.
        _waiters.Wake(wake);
        for (size_t i = 0; i < batch.size(); ++i) batch[i].Done.set_value(timetokens[i]);
    }
}

}  // namespace velbrook::server
