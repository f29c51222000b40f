/*
 * Keeps the state common to the network's SDKs: the installed instance, the started flag, the call
 * record and the making of placements. Instance() falls back to the offline SDK when none is
 * installed. Enabling a placement is left to the derived classes, which can delay their events
 * through Later().
 */
#include "hosted/AdvertySdk.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "hosted/DeferredAnswers.h"
#include "hosted/OfflineAdvertySdk.h"

namespace vb::hosted {

VB_COMPONENT(AdvertyCameraLoop);
VB_COMPONENT(AdvertyViewabilityCheck);

namespace {
AdvertySdk*& Current() {
    static AdvertySdk* current = nullptr;
    return current;
}
}  // namespace

AdvertySdk::AdvertySdk() : _life(std::make_shared<int>(0)) {}

AdvertySdk::~AdvertySdk() {
    if (Current() == this) Current() = nullptr;
}

AdvertySdk& AdvertySdk::Instance() {
    static OfflineAdvertySdk offline;
    return Current() ? *Current() : offline;
}

void AdvertySdk::SetInstance(AdvertySdk* sdk) { Current() = sdk; }

void AdvertySdk::Start(const StartOptions& options) {
    _started = true;
    // Only whether a key was given is kept and recorded, never its text; the consent string is
    // recorded in full.
    _hasKey = !options.apiKey.empty();
    Record(std::string("Start key ") + (_hasKey ? "set" : "empty") + " sandbox " + (options.sandbox ? "on" : "off") +
           " consent " + (options.consent ? "true" : "false") + " string " + options.consentString);
}

void AdvertySdk::Stop() {
    _started = false;
    Record("Stop");
}

std::shared_ptr<AdvertySdk::Placement> AdvertySdk::CreatePlacement(GameObject* host) {
    auto p = std::make_shared<Placement>();
    p->host = host;
    p->name = host ? host->name() : std::string();
    // The counter is shared by all SDK instances, so ids start at 1 and do not restart when
    // another SDK is installed.
    static int next = 0;
    p->id = ++next;
    Record("CreatePlacement " + p->name);
    return p;
}

void AdvertySdk::ReportPlacementClick(int placementId) { Record("ReportPlacementClick " + std::to_string(placementId)); }

int AdvertySdk::CountCalls(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : _calls)
        if (c.rfind(prefix, 0) == 0) ++n;
    return n;
}

void AdvertySdk::Later(std::function<void()> answer, float delay) {
    DeferredAnswers::Post(std::move(answer), delay, std::weak_ptr<int>(_life));
}

}  // namespace vb::hosted
