#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace vb::hosted {

// What the ad-quality SDK reports about one advertisement.
struct AdQualityIncident {
    std::string result, adFormat, network, unitId, creativeId;
    bool shouldLoadNewAd = false;
    std::vector<std::string> blockReasons, reportReasons;
};

// A banner or medium rectangle to watch, with its size (-1: any) and its anchor's name.
struct AdQualityBannerWatch {
    std::string adUnitId;
    int width = -1, height = -1;
    std::string position;
};

// The SDK's start configuration. The keys are settings of the build; they are never logged.
struct AdQualityConfig {
    std::string androidApiKey, iosApiKey;
    bool debug = false;
    std::optional<std::vector<std::string>> blockDomains;
    bool muteAds = false;
    int limitFullscreenAdsSeconds = 0;
    int interstitialTimeLimit = 0, rewardedTimeLimit = 0;
    std::optional<std::vector<std::string>> watchInterstitials, watchRewarded;
    std::optional<std::vector<AdQualityBannerWatch>> watchBanners, watchMrecs;
};

// The ad-quality SDK: started with the mediation SDK's code and a configuration; it reports its
// start (an error text or none), blocked advertisements, incidents and analyses. The program ships
// with the unreachable one, which reports nothing.
class AdQualitySdk {
public:
    virtual ~AdQualitySdk();

    Event<const std::optional<std::string>&> OnInitializationComplete;
    Event<const AdQualityIncident*> OnAdBlocked, OnAdIncident, OnAdAnalyzed;

    virtual void Initialize(int mediationSdk, const AdQualityConfig& config) = 0;

    static AdQualitySdk& Instance();
    static void SetInstance(AdQualitySdk* sdk);
};

// Unreachable: takes the start and reports nothing.
class OfflineAdQualitySdk : public AdQualitySdk {
public:
    void Initialize(int, const AdQualityConfig&) override {}
};

// For tests: records the start and answers it (after a later frame) with `initializeError`, unless
// `answerStart` is off; reports are raised by the test.
class FakeAdQualitySdk : public AdQualitySdk {
public:
    ~FakeAdQualitySdk() override;
    void Install();

    bool answerStart = true;
    std::optional<std::string> initializeError;
    int starts = 0;
    int mediationSdk = 0;
    AdQualityConfig config;

    void Initialize(int mediation, const AdQualityConfig& given) override;

private:
    bool _installed = false;
};

}  // namespace vb::hosted
