#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "kit/core/BLAdInfo.h"
#include "kit/core/BLAdType.h"

namespace Brightloop {

// One ad-unit id of the mediation for one format, with its own loading and showing state.
class IBLMediationAd {
public:
    virtual ~IBLMediationAd() = default;

    virtual const std::string& AdUnitId() const = 0;
    virtual void SetAdUnitId(const std::string& id) = 0;
    virtual BLAdType adType() const = 0;
    // The record of the last loaded advertisement.
    virtual const BLAdInfo& AdInfoWithoutPlacement() const = 0;
    virtual void InitializeCallbacks() = 0;
    virtual void Load() = 0;
    virtual void LoadWithDelay(float seconds) = 0;
    virtual void Show(const std::string& placement, std::function<void(bool)> callback) = 0;
    virtual void Hide() = 0;
    virtual bool IsReady() const = 0;
    virtual bool IsShowing() const = 0;
    virtual bool IsLoading() const = 0;

    vb::Event<IBLMediationAd*> OnAdLoaded, OnAdLoadFailed, OnAdClosed, OnAdDisplayFailed;
};

}  // namespace Brightloop
