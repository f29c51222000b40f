/*
 * Plays a bidding SDK whose start and bid results come from public fields, delivered through the
 * deferred queue.
 */
#include "hosted/FakeBiddingSdk.h"

#include "hosted/DeferredAnswers.h"

namespace vb::hosted {

FakeBiddingSdk::~FakeBiddingSdk() {
    // The pointer is reset only if this fake is still current, which leaves a later installed SDK
    // alone.
    if (_installed && &BiddingSdk::Instance() == this) BiddingSdk::SetInstance(nullptr);
}

void FakeBiddingSdk::Install() {
    BiddingSdk::SetInstance(this);
    _installed = true;
}

void FakeBiddingSdk::Initialize(const std::string& appId) {
    Record("Initialize " + appId);
    // An empty delay means the SDK never starts; a delay of 0 still starts it on a later frame.
    if (!initializeAfter) return;
    DeferredAnswers::Post([this] { _initialized = true; }, *initializeAfter);
}

void FakeBiddingSdk::RequestBid(const Request& request, std::function<void(const std::string&)> onSuccess,
                                std::function<void(const std::string&)> onFailure) {
    Record("RequestBid " + request.slotId + " " + std::to_string(request.width) + "x" + std::to_string(request.height) +
           (request.video ? " video" : ""));
    // The script is copied per request, so changing bidsFail afterwards does not alter a bid
    // already waiting.
    bool fail = bidsFail;
    std::string response = bidResponse, error = bidError;
    DeferredAnswers::Post([fail, response, error, onSuccess, onFailure] {
        if (fail) {
            if (onFailure) onFailure(error);
        } else if (onSuccess) {
            onSuccess(response);
        }
    });
}

}  // namespace vb::hosted
