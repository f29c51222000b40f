#include "kit/monetisation/BLUserConsent.h"

#include "kit/consent/BLATTManager.h"
#include "kit/consent/BLGDPRManager.h"
#include "kit/consent/BLUserConsentManager.h"
#include "kit/core/BLModuleCallbacks.h"

namespace Brightloop {

namespace {
bool g_completed = false;
BLGDPRStatus g_heldStatus{false, false, false};
}  // namespace

vb::Event<>& BLUserConsent::OnComplete() {
    static vb::Event<> event;
    return event;
}

BLModuleCallbacks& BLUserConsent::Callbacks() {
    // Callbacks added to this fallback stay on it; nothing here moves them to a manager created
    // later.
    static BLModuleCallbacks none;
    return BLUserConsentManager::HasInstance() ? BLUserConsentManager::Instance()->Callbacks() : none;
}

bool BLUserConsent::IsCompleted() { return g_completed; }

bool BLUserConsent::IsAttCompliant() {
    return BLATTManager::HasInstance() ? BLATTManager::Instance()->isATTCompliant : true;
}

namespace {
// The GDPR manager that takes part in the flow: one without its settings asset never joined it, and
// its untouched status (everything accepted) must not pass for an answer.
BLGDPRManager* LiveGdprManager() {
    if (!BLGDPRManager::HasInstance()) return nullptr;
    BLGDPRManager* m = BLGDPRManager::Instance();
    return m->SettingsBase() ? m : nullptr;
}
}  // namespace

BLGDPRStatus& BLUserConsent::GdprStatus() {
    BLGDPRManager* m = LiveGdprManager();
    return m ? m->gdprStatus() : g_heldStatus;
}

std::string BLUserConsent::ConsentString() {
    BLGDPRManager* m = LiveGdprManager();
    return m ? m->TcfV2String() : std::string();
}

bool BLUserConsent::IsIABCompliant() { return !ConsentString().empty(); }

bool BLUserConsent::HasFullConsent() {
    // With neither manager present this is false until SetFullConsent(true), because the held
    // fields start as false.
    const BLGDPRStatus& s = GdprStatus();
    return IsAttCompliant() && s.TargetedAdvertisingAccepted && s.IsAboveAgeLimit;
}

Location BLUserConsent::Location() {
    // Inside the class, Location names the method, so the type needs its namespace.
    return BLGDPRManager::HasInstance() ? BLGDPRManager::Instance()->location : Brightloop::Location{};
}

void BLUserConsent::ShowATT() {
    if (BLATTManager::HasInstance()) BLATTManager::Instance()->ShowATT();
}

void BLUserConsent::ShowGDPR() {
    if (BLGDPRManager::HasInstance()) BLGDPRManager::Instance()->ShowGDPR();
}

void BLUserConsent::SetFullConsent(bool full) { g_heldStatus = BLGDPRStatus{full, full, full}; }

void BLUserConsent::Complete() {
    // Set before the event, so a subscriber that asks IsCompleted gets true.
    g_completed = true;
    OnComplete().Invoke();
}

void BLUserConsent::Reset() {
    // A new process has no listeners: a handler an earlier run left without an owner (the frame it
    // captured may be gone) must not hear this run's completion. Handlers of objects go with them.
    OnComplete().ClearUnowned();
    g_completed = false;
    g_heldStatus = BLGDPRStatus{false, false, false};
}

}  // namespace Brightloop
