/*
 * Keeps purchases and app events in memory for whichever SDK object is current: an installed one,
 * or else a shared fallback. Init only queues the start; the initialized flag changes when that
 * answer runs, and anything logged before then is dropped. Both kinds go into one list, which the
 * queries filter in logging order.
 */
#include "hosted/AppEventsSdk.h"

#include "hosted/DeferredAnswers.h"

namespace vb::hosted {
namespace {
AppEventsSdk*& Current() {
    static AppEventsSdk* current = nullptr;
    return current;
}
}  // namespace

AppEventsSdk::AppEventsSdk() : _life(std::make_shared<int>(0)) {}

AppEventsSdk::~AppEventsSdk() {
    if (Current() == this) Current() = nullptr;
}

AppEventsSdk& AppEventsSdk::Instance() {
    static AppEventsSdk shipped;
    return Current() ? *Current() : shipped;
}

void AppEventsSdk::SetInstance(AppEventsSdk* sdk) { Current() = sdk; }

// Passing _life weakly lets the queue drop the answer once this SDK is destroyed, so the lambdas
// posted here can capture this.
void AppEventsSdk::Later(std::function<void()> answer, float delay) {
    DeferredAnswers::Post(std::move(answer), delay, std::weak_ptr<int>(_life));
}

void AppEventsSdk::Init(std::function<void()> done) {
    ++_initCalls;
    Later([this, done = std::move(done)] {
        // Set before done runs, so events logged from inside done are already kept.
        _initialized = true;
        if (done) done();
    });
}

void AppEventsSdk::LogPurchase(double amount, const std::string& currency,
                               const std::vector<std::pair<std::string, std::string>>& parameters) {
    if (!_initialized) return;  // the SDK drops what it is given before it has started
    _events.push_back({AppEvent::Kind::Purchase, "purchase", amount, currency, parameters});
}

void AppEventsSdk::LogAppEvent(const std::string& name) {
    if (!_initialized) return;
    _events.push_back({AppEvent::Kind::Event, name, 0.0, "", {}});
}

std::vector<AppEvent> AppEventsSdk::Purchases() const {
    std::vector<AppEvent> out;
    for (const AppEvent& e : _events)
        if (e.kind == AppEvent::Kind::Purchase) out.push_back(e);
    return out;
}

std::vector<std::string> AppEventsSdk::AppEventNames() const {
    std::vector<std::string> out;
    for (const AppEvent& e : _events)
        if (e.kind == AppEvent::Kind::Event) out.push_back(e.name);
    return out;
}

void FakeAppEventsSdk::Init(std::function<void()> done) {
    CountInit();
    Later(
        [this, done = std::move(done)] {
            // _succeeds is read when the answer runs but _delay when Init is called, so a
            // ScriptInit in between changes the outcome and not the wait.
            SetInitialized(_succeeds);
            if (done) done();
        },
        _delay);
}

}  // namespace vb::hosted
