#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"

namespace vb {

// A multicast event. Handlers run in subscription order. Subscribing or unsubscribing from inside a
// handler is safe: a handler removed during a raise is not called later in it, a handler added during
// a raise waits for the next one. An exception from a handler ends the raise and reaches the caller.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        // A handler may destroy the event it is called from; tell the raises on the stack.
        for (Raise* r = _raise; r; r = r->outer) r->destroyed = true;
    }

    // Returns an id for Unsubscribe (never 0).
    int Subscribe(Handler handler) { return Add(std::move(handler), nullptr); }
    // The handler is skipped, and dropped, once `owner` is destroyed.
    int Subscribe(Object* owner, Handler handler) {
        return Add(std::move(handler), owner ? owner->life() : nullptr);
    }
    // False when no handler had the id.
    bool Unsubscribe(int id) {
        for (auto& e : _entries)
            if (e.id == id && !e.removed) {
                Remove(e);
                return true;
            }
        return false;
    }
    int operator+=(Handler handler) { return Subscribe(std::move(handler)); }
    Event& operator-=(int id) {
        Unsubscribe(id);
        return *this;
    }

    void Invoke(Args... args) {
        Raise raise{_raise, false};
        _raise = &raise;
        struct Guard {
            Event* event;
            Raise* raise;
            ~Guard() {
                if (raise->destroyed) return;
                event->_raise = raise->outer;
                if (!event->_raise) event->Purge();
            }
        } guard{this, &raise};
        // Handlers added during the raise come after `count` and wait for the next one.
        size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = _entries[i];
            if (e.removed) continue;
            if (e.owner && !e.owner->object) {
                Remove(e);
                continue;
            }
            // Deque elements keep their address while others are added, so `e` stays valid.
            e.handler(args...);
            if (raise.destroyed) return;
        }
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

    // Whether any handler would run (handlers of destroyed owners do not count).
    bool HasSubscribers() const { return subscriberCount() > 0; }
    int subscriberCount() const {
        int n = 0;
        for (auto& e : _entries)
            if (!e.removed && (!e.owner || e.owner->object)) ++n;
        return n;
    }
    void Clear() {
        for (auto& e : _entries) e.removed = true;
        if (!_raise) _entries.clear();
    }
    // Drops the handlers subscribed without an owner (those of objects go with their owner).
    void ClearUnowned() {
        for (auto& e : _entries)
            if (!e.owner) e.removed = true;
        if (!_raise) Purge();
    }

private:
    struct Entry {
        int id;
        Handler handler;
        std::shared_ptr<ObjectLife> owner;
        bool removed = false;
    };
    struct Raise {
        Raise* outer;
        bool destroyed;
    };

    int Add(Handler handler, std::shared_ptr<ObjectLife> owner) {
        int id = _nextId++;
        _entries.push_back(Entry{id, std::move(handler), std::move(owner)});
        return id;
    }
    void Remove(Entry& e) {
        e.removed = true;
        if (!_raise) Purge();
    }
    void Purge() {
        std::erase_if(_entries, [](const Entry& e) { return e.removed || (e.owner && !e.owner->object); });
    }

    std::deque<Entry> _entries;
    Raise* _raise = nullptr;
    int _nextId = 1;
};

}  // namespace vb
