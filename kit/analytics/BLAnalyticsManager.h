#pragma once
#include <functional>
#include <string>

#include "kit/analytics/BLAnalyticsCallbacks.h"
#include "kit/analytics/BLAnalyticsSettings.h"
#include "kit/core/BLModuleAbstract.h"

namespace Brightloop {

// The kit's analytics module: starts once consent has been given or refused, and hands every event to
// its back ends through its callbacks. A listener that throws is logged at critical level and ends
// that broadcast; the sender never sees it.
class BLAnalyticsManager : public BLModuleAbstract<BLAnalyticsManager, BLAnalyticsCallbacks, BLAnalyticsSettings> {
public:
    using Fields = BLAnalytics::Fields;

    void SendProgressionEvent(LevelStatus status, const std::string& prog01, int score);
    void SendProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02, int score);
    void SendProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02,
                              const std::string& prog03, int score);
    void SendDesignEventSimple(const std::string& eventId, float eventValue);
    void SendDesignEventDictio(const std::string& eventId, const Fields& customFields, float eventValue);
    void SendAdEvent(BLAnalytics::AdAction adAction, BLAnalytics::AdType adType, const std::string& adSdkName,
                     const std::string& adPlacement);

    // The kit core when there is one: an event sent where no kit runs (a tool, a test) must not start one.
    BLModule* Parent() const override;
    std::string EventName() const override { return "Analytics"; }
    std::string RemoteConfigKey() const override { return "BLAnalytics"; }

protected:
    void InitializeCallbacks() override;
    void InitializeModule() override { InitializationComplete(true); }
    void ClearInitialization() override;

private:
    void Broadcast(const char* what, const std::function<void()>& raise);

    int _consentSubscription = 0;
};

}  // namespace Brightloop
