#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace vb {

// An event of a control (a click, a changed value) with listeners added in code; Invoke calls them in
// the order they were added. A listener may add or remove listeners while it runs; the change applies
// from the next Invoke.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        _listeners.push_back({++_lastId, std::move(listener)});
        return _lastId;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int listenerCount() const { return static_cast<int>(_listeners.size()); }

    void Invoke(Args... args) const {
        auto copy = _listeners;
        for (auto& e : copy) e.call(args...);
    }

private:
    struct Entry {
        int id;
        Listener call;
    };
    std::vector<Entry> _listeners;
    int _lastId = 0;
};

}  // namespace vb
