/*
 * Callers hand jobs to a single writer thread and block on a future until their batch is settled.
 * The mutex guards the queue and the stopping flag, and is released while jobs run, so new
 * requests can gather for the next batch.
 */
#include "server/WriteQueue.h"

#include <stdexcept>

#include "server/Database.h"

namespace velbrook::server {

namespace {
constexpr size_t cBatchLimit = 64;
}

WriteQueue::WriteQueue(Database& db) : _db(db), _thread([this] { Loop(); }) {}

WriteQueue::~WriteQueue() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _queued.notify_all();
    _thread.join();
}

// Must not be called from inside a job: the writer thread would wait for itself.
void WriteQueue::Run(std::function<void()> job) {
    std::future<void> done;
    {
        std::lock_guard lock(_mutex);
        if (_stopping) throw std::runtime_error("the server is stopping");
        _queue.push_back({std::move(job), {}, nullptr});
        done = _queue.back().Done.get_future();
    }
    _queued.notify_one();
    done.get();
}

void WriteQueue::Loop() {
    for (;;) {
        std::deque<Pending> batch;
        {
            std::unique_lock lock(_mutex);
            _queued.wait(lock, [&] { return _stopping || !_queue.empty(); });
            // Stopping alone does not end the loop; jobs already queued still run first.
            if (_queue.empty()) return;
            while (!_queue.empty() && batch.size() < cBatchLimit) {
                batch.push_back(std::move(_queue.front()));
                _queue.pop_front();
            }
        }
        try {
            Transaction transaction(_db, true);
            for (auto& pending : batch) {
                _db.Exec("SAVEPOINT request");
                try {
                    pending.Job();
                    _db.Exec("RELEASE request");
                } catch (...) {
                    pending.Error = std::current_exception();
                    // ROLLBACK TO undoes the writes but leaves the savepoint open, hence the
                    // RELEASE after it.
                    _db.Exec("ROLLBACK TO request");
                    _db.Exec("RELEASE request");
                }
            }
            transaction.Commit();
        } catch (...) {
            // If the commit fails, jobs that had succeeded fail too; earlier errors keep their own
            // cause.
            for (auto& pending : batch)
                if (!pending.Error) pending.Error = std::current_exception();
        }
        // Callers are woken only after the commit, so a normal return means it went through.
        for (auto& pending : batch) {
            if (pending.Error) pending.Done.set_exception(pending.Error);
            else pending.Done.set_value();
        }
    }
}

}  // namespace velbrook::server
