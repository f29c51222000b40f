#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace Brightloop {

// A single delegate slot: assigning replaces what it holds, adding combines. Invoking an empty slot
// does nothing (IsSet says whether there is anything to call).
template <class... Args> class BLMediationDelegate {
public:
    using Handler = std::function<void(Args...)>;

    void Set(Handler handler) {
        _handlers.clear();
        if (handler) _handlers.push_back(std::move(handler));
    }
    void Add(Handler handler) {
        if (handler) _handlers.push_back(std::move(handler));
    }
    void Clear() { _handlers.clear(); }
    bool IsSet() const { return !_handlers.empty(); }
    void Invoke(Args... args) const {
        // A handler may reassign the slot: call what was there when the call began.
        std::vector<Handler> now = _handlers;
        for (const Handler& h : now) h(args...);
    }

private:
    std::vector<Handler> _handlers;
};

}  // namespace Brightloop
