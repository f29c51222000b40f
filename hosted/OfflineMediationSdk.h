#pragma once
#include "hosted/MediationSdk.h"

namespace vb::hosted {

// The SDK as it answers on a device without a connection: it starts on the next frame, and every
// load fails on the next frame with the no-connection code. Nothing is ever ready or shown.
class OfflineMediationSdk : public MediationSdk {
public:
    static constexpr int kNoConnection = -1009;

    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }
    void LoadAd(AdFormat format, const std::string& adUnitId) override;
    bool IsAdReady(AdFormat, const std::string&) const override { return false; }
    void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) override;
    void CreateBanner(AdFormat format, const std::string& adUnitId, int position) override;
    void ShowBanner(AdFormat format, const std::string& adUnitId) override;
    void HideBanner(AdFormat format, const std::string& adUnitId) override;

private:
    bool _initialized = false;
};

}  // namespace vb::hosted
