/*
 * Holds the shared part of the consent-form service: the current instance with its offline
 * fallback, the call log and the guarded posting of answers.
 */
#include "hosted/ConsentFormSdk.h"

#include "hosted/DeferredAnswers.h"
#include "hosted/OfflineConsentFormSdk.h"

namespace vb::hosted {

namespace {
ConsentFormSdk*& Current() {
    static ConsentFormSdk* current = nullptr;
    return current;
}
}  // namespace

ConsentFormSdk::ConsentFormSdk() : _life(std::make_shared<int>(0)) {}

ConsentFormSdk::~ConsentFormSdk() {
    if (Current() == this) Current() = nullptr;
}

ConsentFormSdk& ConsentFormSdk::Instance() {
    static OfflineConsentFormSdk offline;
    return Current() ? *Current() : offline;
}

void ConsentFormSdk::SetInstance(ConsentFormSdk* sdk) { Current() = sdk; }

void ConsentFormSdk::SetTestDeviceIds(const std::vector<std::string>& ids) {
    std::string joined;
    // The comma goes in only once there is text before it, so "a" and "b" give "a,b", and an empty
    // list leaves nothing after the space.
    for (const std::string& id : ids) joined += (joined.empty() ? "" : ",") + id;
    Record("SetTestDeviceIds " + joined);
}

int ConsentFormSdk::CountCalls(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : _calls)
        if (c.rfind(prefix, 0) == 0) ++n;
    return n;
}

// The queue keeps only a weak reference to _life, so a waiting answer does not run after this SDK
// is destroyed.
void ConsentFormSdk::Later(std::function<void()> answer, float delay) {
    DeferredAnswers::Post(std::move(answer), delay, std::weak_ptr<int>(_life));
}

}  // namespace vb::hosted
