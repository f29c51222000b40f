#pragma once
#include <functional>
#include <vector>

#include "engine/web/WebRequest.h"

namespace vb {

// The outcome of one request: resolved with a response or rejected with an error, exactly once.
// Handlers added after it settled run at once.
class WebPromise {
public:
    WebPromise& Then(std::function<void(const WebResult&)> onResponse);
    WebPromise& Catch(std::function<void(const WebResult&)> onError);
    // Runs after either, once.
    WebPromise& Finally(std::function<void()> onSettled);

    bool settled() const { return _settled; }
    const WebResult& result() const { return _result; }

    // The client settles it; a second call is ignored.
    void Settle(WebResult result);

private:
    bool _settled = false;
    WebResult _result;
    std::vector<std::function<void(const WebResult&)>> _then, _catch;
    std::vector<std::function<void()>> _finally;
};

}  // namespace vb
