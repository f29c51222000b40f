#pragma once
#include <string>

#include "kit/analytics/BLAnalyticsAbstract.h"
#include "kit/analytics/BLGameAnalyticsSettings.h"

namespace Brightloop {

// The game-analytics back end: names made safe for the service, advertisement events the service has
// no slot for sent as design events with fields, and the device's class as custom dimension 01.
class BLGameAnalytics : public BLAnalyticsAbstract<BLGameAnalytics, BLAnalyticsCallbacks, BLGameAnalyticsSettings> {
public:
    static constexpr const char* RC_HEALTH_EVENTS = "bl_health_events";
    static constexpr const char* HIGH_END = "HighEnd";
    static constexpr const char* LOW_END = "LowEnd";
    // This desktop build reports as the service's Android platform.
    static constexpr const char* PLATFORM = "Android";

    bool isInit = false;

    // "ND" for empty; blanks become "_".
    static std::string ValidEventName(const std::string& name);
    // "ND" for empty; "-" and blanks become "_".
    static std::string ValidParameter(const std::string& value);
    // "HighEnd" above 4000 MB and above 4 processors, else "LowEnd".
    static std::string DeviceClass(int systemMemoryMb, int processorCount);

    std::string EventName() const override { return "GameAnalytics"; }
    std::string RemoteConfigKey() const override { return "BLGameAnalytics"; }

protected:
    void InitializeCallbacks() override;
    void ClearInitialization() override;
    void Init() override;
    void ProgressionEvent(LevelStatus status, const std::string& prog01, int score) override;
    void ProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02, int score) override;
    void ProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02,
                          const std::string& prog03, int score) override;
    void DesignEventSimple(const std::string& eventId, float eventValue) override;
    void DesignEventDictio(const std::string& eventId, const Fields& customFields) override;
    void AdEvent(AdAction adAction, AdType adType, const std::string& adSdkName, const std::string& adPlacement) override;

private:
    void Progression(LevelStatus status, std::vector<std::string> parts, int score);
};

}  // namespace Brightloop
