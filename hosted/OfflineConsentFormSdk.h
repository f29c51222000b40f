#pragma once
#include "hosted/ConsentFormSdk.h"

namespace vb::hosted {

// The service as it answers on a device without a connection: the advertising SDK starts on the next
// frame, and every consent-information update fails on the next frame with the network error.
class OfflineConsentFormSdk : public ConsentFormSdk {
public:
    static constexpr int kNetworkError = 2;

    void InitializeAds(std::function<void(const std::string& status)> done) override;
    void RequestConsentInfoUpdate(bool underAgeOfConsent, const std::string& testDeviceId, Done done) override;
    ConsentStatus consentStatus() const override { return ConsentStatus::Unknown; }
    bool IsConsentFormAvailable() const override { return false; }
    void LoadForm(Done done) override;
    void ShowForm(Done done) override;
};

}  // namespace vb::hosted
