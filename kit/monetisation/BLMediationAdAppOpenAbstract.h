#pragma once
#include "kit/monetisation/BLMediationAdAbstract.h"

namespace Brightloop {

// An app-open unit: it adds the four app-open conditions to the manager (frequency, first session,
// cold start, cool-down), loads once the SDK module has reported, shows itself on its first load and
// asks to show again when the application comes back from the background. Its callback is told true
// on display, false when the conditions refuse the show.
class BLMediationAdAppOpenAbstract : public BLMediationAdAbstract {
public:
    BLAdType adType() const override { return BLAdType::AppOpen; }

    int AppOpenFrequency = 0;
    int AppOpenCoolDown = 10;

    void OnApplicationPause(bool paused) override;
    // The frequency condition (also counts the request).
    bool FrequencyCondition();
    bool neverDisplayed() const { return _neverDisplayed; }
    // Reads the remote frequency and cool-down, stores them and restarts the count.
    void ReadRemoteValues();

protected:
    // Adds the conditions and the listeners; the concrete unit calls it from InitializeCallbacks.
    void SetUpAppOpen();
    void ShowImpl() override;
    virtual void ShowAd() = 0;
    void TriggerLoadedEventImpl() override;
    void TriggerDisplayedEventImpl() override;
    void TriggerClosedEventImpl() override;
    void TriggerClickedEventImpl() override;
    void TriggerImpressionEventImpl() override;
    void TriggerLoadFailedEventImpl() override;
    void TriggerDisplayFailedEventImpl() override;

    int _frequencyCount = 0;
    int _lastAdIteration = 0;
    bool _hotStart = false;
    bool _neverDisplayed = true;
    bool _shownOnFirstLoad = false;
    double _timeWhenAppPaused = 0;
    float _timeSpentOutOfApp = 0;
};

}  // namespace Brightloop
