#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "hosted/MediationRecords.h"

namespace vb::hosted {

// The advertisement mediation SDK as the kit calls it: start with a key, consent flags and extra
// parameters, per-format load and show by ad-unit id, banners and medium rectangles placed at a
// screen anchor, and the SDK's events, raised on the main thread on a later frame than the call.
// The program ships with the unreachable SDK; a run may choose the house network instead.
class MediationSdk {
public:
    // The events of one format; every one carries the ad-unit id first.
    struct FormatEvents {
        Event<const std::string&, const MediationAdInfo&> OnAdLoaded;
        Event<const std::string&, const MediationErrorInfo&> OnAdLoadFailed;
        Event<const std::string&, const MediationAdInfo&> OnAdDisplayed;
        Event<const std::string&, const MediationErrorInfo&, const MediationAdInfo&> OnAdDisplayFailed;
        Event<const std::string&, const MediationAdInfo&> OnAdHidden;
        Event<const std::string&, const MediationAdInfo&> OnAdClicked;
        Event<const std::string&, const MediationAdInfo&> OnAdRevenuePaid;
        Event<const std::string&, const MediationAdInfo&> OnAdReceivedReward;
    };

    MediationSdk();
    virtual ~MediationSdk();
    MediationSdk(const MediationSdk&) = delete;
    MediationSdk& operator=(const MediationSdk&) = delete;

    Event<> OnSdkInitialized;
    FormatEvents& Events(AdFormat format) { return _events[static_cast<int>(format)]; }

    // What every SDK keeps as it is told (recorded in calls()).
    void SetSdkKey(const std::string& key);
    void SetHasUserConsent(bool consent);
    void SetDoNotSell(bool doNotSell);
    void SetUserId(const std::string& userId);
    void SetExtraParameter(const std::string& key, const std::string& value);
    void SetAdUnitExtraParameter(AdFormat format, const std::string& adUnitId, const std::string& key,
                                 const std::string& value);
    // A value handed to the next load of that unit (a header bid, for instance).
    void SetLocalExtraParameter(AdFormat format, const std::string& adUnitId, const std::string& key,
                                const std::string& value);
    void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color);
    void SetBannerPlacement(AdFormat format, const std::string& adUnitId, const std::string& placement);
    void StartBannerAutoRefresh(const std::string& adUnitId);
    void StopBannerAutoRefresh(const std::string& adUnitId);

    bool hasUserConsent() const { return _consent; }
    bool doNotSell() const { return _doNotSell; }
    const std::string& userId() const { return _userId; }
    // Whether a key was given (the key itself is never shown).
    bool hasSdkKey() const { return !_sdkKey.empty(); }
    std::string ExtraParameter(const std::string& key) const;
    std::string AdUnitExtraParameter(const std::string& adUnitId, const std::string& key) const;
    std::string LocalExtraParameter(const std::string& adUnitId, const std::string& key) const;
    // Every call, oldest first, as "Name arguments".
    const std::vector<std::string>& calls() const { return _calls; }
    int CountCalls(const std::string& prefix) const;

    // What each SDK does its own way.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
    // Shows a full-screen advertisement (interstitial, rewarded, app-open).
    virtual void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) = 0;
    // Creates the banner or medium rectangle of the unit at a screen anchor (0-8, top-left first).
    virtual void CreateBanner(AdFormat format, const std::string& adUnitId, int position) = 0;
    virtual void ShowBanner(AdFormat format, const std::string& adUnitId) = 0;
    virtual void HideBanner(AdFormat format, const std::string& adUnitId) = 0;
    // The banner's height in device-independent units for a width (-1: the full screen).
    virtual float GetAdaptiveBannerHeight(float width) const;
    virtual void ShowMediationDebugger();
    virtual std::string CountryCode() const { return {}; }

    // The SDK the game talks to: the unreachable one unless another was set.
    static MediationSdk& Instance();
    // Nothing: back to the unreachable SDK.
    static void SetInstance(MediationSdk* sdk);

protected:
    void Record(std::string call) { _calls.push_back(std::move(call)); }
    // Forgets every call, setting and pending answer (a fresh SDK, for tests that reuse one).
    void ResetRecorded();
    // Runs `answer` on a later frame (after `delay` seconds), unless this SDK is gone by then.
    void Later(std::function<void()> answer, float delay = 0.0f);

private:
    FormatEvents _events[5];
    std::shared_ptr<int> _life;
    std::string _sdkKey;
    bool _consent = false;
    bool _doNotSell = false;
    std::string _userId;
    std::map<std::string, std::string> _extra;
    std::map<std::string, std::string> _unitExtra;
    std::map<std::string, std::string> _localExtra;
    std::vector<std::string> _calls;
};

}  // namespace vb::hosted
