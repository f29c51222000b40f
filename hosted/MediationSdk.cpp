/*
 * Holds what the mediation SDKs have in common: the settings they are told, a text record of the
 * calls and the choice of the current SDK, while loading and showing are left to derived classes.
 * Setters store their value and add a line to the record, which CountCalls searches by prefix.
 * Derived classes send their answers through Later, which ties each one to a life token that ends
 * with the SDK or with ResetRecorded.
 */
#include "hosted/MediationSdk.h"

#include "engine/core/Log.h"
#include "hosted/DeferredAnswers.h"
#include "hosted/OfflineMediationSdk.h"

namespace vb::hosted {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
        case AdFormat::MREC: return "MREC";
        case AdFormat::AppOpen: return "APPOPEN";
    }
    // Reached only by a number cast to AdFormat that matches none of the cases.
    return "";
}

namespace {
MediationSdk*& Current() {
    static MediationSdk* current = nullptr;
    return current;
}
}  // namespace

MediationSdk::MediationSdk() : _life(std::make_shared<int>(0)) {}

MediationSdk::~MediationSdk() {
    // Clears the registration only if it is this SDK's own, so Instance() goes back to the offline
    // one instead of returning a destroyed object.
    if (Current() == this) Current() = nullptr;
}

MediationSdk& MediationSdk::Instance() {
    // Built on the first call, even when another SDK is set, and kept until the program ends.
    static OfflineMediationSdk offline;
    return Current() ? *Current() : offline;
}

void MediationSdk::SetInstance(MediationSdk* sdk) { Current() = sdk; }

void MediationSdk::Later(std::function<void()> answer, float delay) {
    DeferredAnswers::Post(std::move(answer), delay, std::weak_ptr<int>(_life));
}

void MediationSdk::SetSdkKey(const std::string& key) {
    _sdkKey = key;
    // The record is readable through calls(), so it says only whether a key was given.
    Record(key.empty() ? "SetSdkKey (empty)" : "SetSdkKey (given)");
}

void MediationSdk::SetHasUserConsent(bool consent) {
    _consent = consent;
    Record(std::string("SetHasUserConsent ") + (consent ? "true" : "false"));
}

void MediationSdk::SetDoNotSell(bool doNotSell) {
    _doNotSell = doNotSell;
    Record(std::string("SetDoNotSell ") + (doNotSell ? "true" : "false"));
}

void MediationSdk::SetUserId(const std::string& userId) {
    _userId = userId;
    // The id itself is left out of the record.
    Record("SetUserId");
}

void MediationSdk::SetExtraParameter(const std::string& key, const std::string& value) {
    _extra[key] = value;
    Record("SetExtraParameter " + key + "=" + value);
}

void MediationSdk::SetAdUnitExtraParameter(AdFormat format, const std::string& adUnitId, const std::string& key,
                                           const std::string& value) {
    // The line break keeps the two parts apart: without it unit "ab" with key "c" and unit "a"
    // with key "bc" would share an entry. The format is not part of the key, so one unit id has
    // the same values under every format.
    _unitExtra[adUnitId + "\n" + key] = value;
    Record(std::string("SetAdUnitExtraParameter ") + AdFormatName(format) + " " + adUnitId + " " + key + "=" + value);
}

void MediationSdk::SetLocalExtraParameter(AdFormat format, const std::string& adUnitId, const std::string& key,
                                          const std::string& value) {
    _localExtra[adUnitId + "\n" + key] = value;
    // Unlike the ad-unit parameter above, the value is not recorded, only the key.
    Record(std::string("SetLocalExtraParameter ") + AdFormatName(format) + " " + adUnitId + " " + key);
}

void MediationSdk::SetBannerBackgroundColor(const std::string& adUnitId, const Color&) {
    // The colour is neither stored nor recorded.
    Record("SetBannerBackgroundColor " + adUnitId);
}

void MediationSdk::SetBannerPlacement(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    Record(std::string("SetBannerPlacement ") + AdFormatName(format) + " " + adUnitId + " " + placement);
}

void MediationSdk::StartBannerAutoRefresh(const std::string& adUnitId) { Record("StartBannerAutoRefresh " + adUnitId); }
void MediationSdk::StopBannerAutoRefresh(const std::string& adUnitId) { Record("StopBannerAutoRefresh " + adUnitId); }

std::string MediationSdk::ExtraParameter(const std::string& key) const {
    auto it = _extra.find(key);
    // A key that was never set and one set to an empty text read the same.
    return it == _extra.end() ? std::string() : it->second;
}

std::string MediationSdk::AdUnitExtraParameter(const std::string& adUnitId, const std::string& key) const {
    auto it = _unitExtra.find(adUnitId + "\n" + key);
    return it == _unitExtra.end() ? std::string() : it->second;
}

std::string MediationSdk::LocalExtraParameter(const std::string& adUnitId, const std::string& key) const {
    auto it = _localExtra.find(adUnitId + "\n" + key);
    return it == _localExtra.end() ? std::string() : it->second;
}

// Matches at the start of a line only, so "SetAdUnitExtraParameter BANNER" counts that call for
// banners and leaves out other formats.
int MediationSdk::CountCalls(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : _calls)
        if (c.rfind(prefix, 0) == 0) ++n;
    return n;
}

// Replacing the token expires the weak references held by waiting answers. Event subscribers are
// not touched and stay connected.
void MediationSdk::ResetRecorded() {
    _life = std::make_shared<int>(0);
    _sdkKey.clear();
    _consent = _doNotSell = false;
    _userId.clear();
    _extra.clear();
    _unitExtra.clear();
    _localExtra.clear();
    _calls.clear();
}

// The width is ignored: -1 and 320 both give 50.
float MediationSdk::GetAdaptiveBannerHeight(float) const { return 50.0f; }

void MediationSdk::ShowMediationDebugger() {
    Record("ShowMediationDebugger");
    Log::Info("[Mediation] this SDK has no debugger");
}

}  // namespace vb::hosted
