/*
 * One shared object starts the advertising SDK and wakes those waiting for it. A caller registers
 * with WhenInitialized and, on false, calls Initialize.
 */
#include "kit/consent/BLGoogleMobileAdsSDK.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "hosted/ConsentFormSdk.h"

namespace Brightloop {

BLGoogleMobileAdsSDK& BLGoogleMobileAdsSDK::Instance() {
    static BLGoogleMobileAdsSDK sdk;
    return sdk;
}

void BLGoogleMobileAdsSDK::Initialize(bool testMode, const std::string& testDeviceId) {
    // While a start is pending, a later call changes nothing, and its test device is ignored.
    if (_isInitialized || _initializationRequested) return;
    _initializationRequested = true;
    vb::hosted::ConsentFormSdk& sdk = vb::hosted::ConsentFormSdk::Instance();
    if (testMode && !testDeviceId.empty()) sdk.SetTestDeviceIds({testDeviceId});
    sdk.InitializeAds([this](const std::string& status) {
        // Set before the event, so a listener that calls WhenInitialized runs at once.
        _isInitialized = true;
        _initializationStatus = status;
        OnInitializationComplete.Invoke();
    });
}

bool BLGoogleMobileAdsSDK::WhenInitialized(vb::Component* owner, bool& waiting, std::function<void()> then) {
    if (_isInitialized) {
        then();
        return true;
    }
    waiting = true;
    vb::Ref<vb::Component> self(owner);
    OnInitializationComplete.Subscribe(owner, [self, &waiting, then = std::move(then)] {
        // The order matters: `waiting` refers to a variable that may have gone with the owner, so
        // the owner is tested first.
        if (!self || !waiting) return;
        waiting = false;
        then();
    });
    return false;
}

void BLGoogleMobileAdsSDK::Reset() {
    _isInitialized = _initializationRequested = false;
    _initializationStatus.clear();
    OnInitializationComplete.Clear();
}

}  // namespace Brightloop
