/*
 * Holds handlers until the one outcome arrives, then runs the list that matches it, followed by
 * the Finally handlers. Once settled, the stored result decides whether a late handler runs.
 */
#include "engine/web/WebPromise.h"

namespace vb {

WebPromise& WebPromise::Then(std::function<void(const WebResult&)> onResponse) {
    if (_settled) {
        if (_result.ok()) onResponse(_result);
    } else {
        _then.push_back(std::move(onResponse));
    }
    return *this;
}

WebPromise& WebPromise::Catch(std::function<void(const WebResult&)> onError) {
    if (_settled) {
        if (!_result.ok()) onError(_result);
    } else {
        _catch.push_back(std::move(onError));
    }
    return *this;
}

WebPromise& WebPromise::Finally(std::function<void()> onSettled) {
    if (_settled)
        onSettled();
    else
        _finally.push_back(std::move(onSettled));
    return *this;
}

void WebPromise::Settle(WebResult result) {
    if (_settled) return;
    _settled = true;
    _result = std::move(result);
    // The lists are moved to locals first, so a handler that adds another while running cannot
    // disturb these loops.
    auto handlers = _result.ok() ? std::move(_then) : std::move(_catch);
    auto last = std::move(_finally);
    _then.clear();
    _catch.clear();
    for (auto& h : handlers) h(_result);
    for (auto& f : last) f();
}

}  // namespace vb
