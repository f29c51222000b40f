/*
 * Plays an ad mediation SDK without a network: the start, load and show calls go to Record and are
 * then answered through Later with an event. Load and show failures share the error built by
 * NoConnection and are raised on the event set of the ad's own format. Banner calls are only
 * recorded and raise nothing.
 */
#include "hosted/OfflineMediationSdk.h"

namespace vb::hosted {

namespace {
MediationErrorInfo NoConnection() {
    MediationErrorInfo error;
    error.code = OfflineMediationSdk::kNoConnection;
    error.message = "No network connection";
    error.adLoadFailureInfo = "The device is offline";
    error.waterfall = MediationWaterfall{"offline", "", 0, {}};
    return error;
}
}  // namespace

void OfflineMediationSdk::InitializeSdk() {
    Record("InitializeSdk");
    Later([this] {
        // Set before the event, so a listener that checks IsInitialized while handling it sees
        // true.
        _initialized = true;
        OnSdkInitialized.Invoke();
    });
}

void OfflineMediationSdk::LoadAd(AdFormat format, const std::string& adUnitId) {
    Record(std::string("LoadAd ") + AdFormatName(format) + " " + adUnitId);
    // The id is captured by value because the caller's string may be gone when the answer runs.
    Later([this, format, adUnitId] { Events(format).OnAdLoadFailed.Invoke(adUnitId, NoConnection()); });
}

void OfflineMediationSdk::ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    Record(std::string("ShowAd ") + AdFormatName(format) + " " + adUnitId + " " + placement);
    Later([this, format, adUnitId, placement] {
        MediationAdInfo info;
        info.adUnitId = adUnitId;
        info.adFormat = AdFormatName(format);
        info.placement = placement;
        Events(format).OnAdDisplayFailed.Invoke(adUnitId, NoConnection(), info);
    });
}

void OfflineMediationSdk::CreateBanner(AdFormat format, const std::string& adUnitId, int position) {
    Record(std::string("CreateBanner ") + AdFormatName(format) + " " + adUnitId + " " + std::to_string(position));
}

void OfflineMediationSdk::ShowBanner(AdFormat format, const std::string& adUnitId) {
    Record(std::string("ShowBanner ") + AdFormatName(format) + " " + adUnitId);
}

void OfflineMediationSdk::HideBanner(AdFormat format, const std::string& adUnitId) {
    Record(std::string("HideBanner ") + AdFormatName(format) + " " + adUnitId);
}

}  // namespace vb::hosted
