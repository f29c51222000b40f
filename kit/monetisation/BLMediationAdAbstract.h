#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "hosted/MediationRecords.h"
#include "kit/core/BLAdInfo.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/monetisation/BLMediationCallbacks.h"
#include "kit/monetisation/IBLMediationAd.h"

namespace Brightloop {

class BLMax;

// What every advertisement unit shares: load with its time-out, delayed reload, show and hide, and
// the relays of the SDK's events. A unit goes idle → loading → ready → showing → idle. A time-out
// lets the waterfall move on while the unit waits for the SDK; the SDK's late failure then makes it
// idle without telling the waterfall a second time, and a late success still makes it ready.
class BLMediationAdAbstract : public vb::Component, public IBLMediationAd {
public:
    BLAdInfo LoadedAdInfo;
    BLAdInfo ShowingAdInfo;
    std::function<void(bool)> CurrentCallback;

    const std::string& AdUnitId() const override { return _adId; }
    void SetAdUnitId(const std::string& id) override { _adId = id; }
    const BLAdInfo& AdInfoWithoutPlacement() const override { return LoadedAdInfo; }
    void Load() override;
    void LoadWithDelay(float seconds) override;
    void Show(const std::string& placement, std::function<void(bool)> callback) override;
    void Hide() override;
    bool IsShowing() const override { return _isShowing; }
    bool IsLoading() const override { return _isLoading; }
    int adIteration() const { return _adIteration; }
    int timeout() const { return _timeout; }
    // Seconds the last load took (while loading: when it began).
    float timeToLoad() const { return _timeToLoad; }

    void Awake() override;
    void OnDestroy() override;

    // The SDK's events for this unit.
    void RelayLoaded(const BLAdInfo& info);
    void RelayDisplayed(const BLAdInfo& info);
    void RelayImpression(const BLAdInfo& info);
    void RelayClosed();
    void RelayClicked();
    void RelayLoadFailed();
    void RelayDisplayFailed();

    // A unit of class T on a new persistent object named after it; nothing for an empty id.
    template <class T> static T* Initialize(const std::string& name, const std::string& adUnitId, int timeout) {
        if (adUnitId.empty()) return nullptr;
        vb::GameObject* go = vb::GameObject::Create(name);
        T* unit = go->AddComponent<T>();
        unit->_adId = adUnitId;
        unit->_timeout = timeout;
        unit->InitializeCallbacks();
        return unit;
    }

    // The SDK's record as the kit's; a missing revenue is logged and taken as 0.
    static BLAdInfo Convert(const vb::hosted::MediationAdInfo& info);
    static BLMax* MediationInstance();

protected:
    virtual void LoadImpl() = 0;
    virtual void ShowImpl() = 0;
    virtual void HideImpl() {}
    virtual void TriggerLoadedEventImpl() {}
    virtual void TriggerDisplayedEventImpl() {}
    virtual void TriggerClosedEventImpl() {}
    virtual void TriggerClickedEventImpl() {}
    virtual void TriggerImpressionEventImpl() {}
    virtual void TriggerLoadFailedEventImpl() {}
    virtual void TriggerDisplayFailedEventImpl() {}

    // Raises an event on both the SDK module's and the manager's callbacks.
    static void RaiseOnBoth(const std::function<void(BLMediationCallbacks&)>& raise);
    // The callback of the current show, told once and forgotten.
    void Answer(bool result);
    std::string Suffix(const BLAdInfo& info) const;

    std::string _adId;
    int _adIteration = 0;
    float _timeToLoad = 0.0f;
    bool _isLoading = false;
    bool _isShowing = false;
    bool _isShowRequested = false;
    bool _isFirstLoadRequested = false;
    bool _interrupted = false;
    bool _timedOut = false;
    int _timeout = -1;

private:
    vb::Routine TimeoutRoutine(int iteration);
    vb::Routine DelayedLoad(float seconds);
};

}  // namespace Brightloop
