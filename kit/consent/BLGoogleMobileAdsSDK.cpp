#include "kit/consent/BLGoogleMobileAdsSDK.h"

#include "hosted/ConsentFormSdk.h"

namespace Brightloop {

BLGoogleMobileAdsSDK& BLGoogleMobileAdsSDK::Instance() {
    static BLGoogleMobileAdsSDK sdk;
    return sdk;
}

void BLGoogleMobileAdsSDK::Initialize(bool testMode, const std::string& testDeviceId) {
    if (_isInitialized || _initializationRequested) return;
    _initializationRequested = true;
    vb::hosted::ConsentFormSdk& sdk = vb::hosted::ConsentFormSdk::Instance();
    if (testMode && !testDeviceId.empty()) sdk.SetTestDeviceIds({testDeviceId});
    sdk.InitializeAds([this](const std::string& status) {
        _isInitialized = true;
        _initializationStatus = status;
        OnInitializationComplete.Invoke();
    });
}

void BLGoogleMobileAdsSDK::Reset() {
    _isInitialized = _initializationRequested = false;
    _initializationStatus.clear();
    OnInitializationComplete.Clear();
}

}  // namespace Brightloop
