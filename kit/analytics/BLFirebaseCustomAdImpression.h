#pragma once
#include <string>

#include "engine/core/Component.h"
#include "kit/core/BLAdInfo.h"

namespace Brightloop {

// An optional scene component that records every advertisement impression a second time, as
// "custom_ad_impression", through the hosted analytics back end (held there until it has started).
class BLFirebaseCustomAdImpression : public vb::Component {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    void Impression(const std::string& format, const std::string& adUnitId, const BLAdInfo& adInfo);

    int _subscriptions[5] = {};
    int _dependencySubscription = 0;
};

}  // namespace Brightloop
