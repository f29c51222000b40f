/*
 * Chooses the current bidding SDK, falling back to an offline one that records each request and
 * queues a failure for it.
 */
#include "hosted/BiddingSdk.h"

#include "hosted/DeferredAnswers.h"

namespace vb::hosted {

namespace {
BiddingSdk*& Current() {
    static BiddingSdk* current = nullptr;
    return current;
}

// A 320 by 50 video request for slot "top" becomes "top 320x50 video"; a request without a size
// still prints "0x0".
std::string Describe(const BiddingSdk::Request& r) {
    return r.slotId + " " + std::to_string(r.width) + "x" + std::to_string(r.height) + (r.video ? " video" : "");
}
}  // namespace

BiddingSdk::~BiddingSdk() {
    if (Current() == this) Current() = nullptr;
}

BiddingSdk& BiddingSdk::Instance() {
    static OfflineBiddingSdk offline;
    return Current() ? *Current() : offline;
}

void BiddingSdk::SetInstance(BiddingSdk* sdk) { Current() = sdk; }

int BiddingSdk::CountCalls(const std::string& prefix) const {
    int n = 0;
    // rfind starting at position 0 can match only at the front, so this is a prefix test; an empty
    // prefix counts every call.
    for (const std::string& c : _calls)
        if (c.rfind(prefix, 0) == 0) ++n;
    return n;
}

void OfflineBiddingSdk::Initialize(const std::string&) { Record("Initialize"); }

void OfflineBiddingSdk::RequestBid(const Request& request, std::function<void(const std::string&)>,
                                   std::function<void(const std::string&)> onFailure) {
    Record("RequestBid " + Describe(request));
    // The lambda holds just a copy of onFailure and no SDK pointer, so it needs no life guard.
    DeferredAnswers::Post([onFailure] {
        if (onFailure) onFailure("No network connection");
    });
}

}  // namespace vb::hosted
