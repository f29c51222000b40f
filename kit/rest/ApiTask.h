#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "kit/rest/ApiResponse.h"

namespace Brightloop {

// The awaitable outcome of a typed call: done once its ApiResponse is in; handlers added later run at once.
template <class T> class ApiTask {
public:
    bool done() const { return _done; }
    const ApiResponse<T>& result() const { return _result; }
    void OnDone(std::function<void(const ApiResponse<T>&)> handler) {
        if (_done)
            handler(_result);
        else
            _handlers.push_back(std::move(handler));
    }
    void Complete(ApiResponse<T> result) {
        if (_done) return;
        _done = true;
        _result = std::move(result);
        for (auto& h : _handlers) h(_result);
        _handlers.clear();
    }

private:
    bool _done = false;
    ApiResponse<T> _result;
    std::vector<std::function<void(const ApiResponse<T>&)>> _handlers;
};

}  // namespace Brightloop
