#pragma once
#include "engine/core/Component.h"
#include "foundation/config/LocalFeatureLocksConfig.h"

namespace Pellow {

class PellowTitleData;

// Copies the feature switches of a LocalFeatureLocksConfig and applies the social rule: social features,
// friends and clans are off unless both the player login and the social switch are on.
class FeatureLock : public vb::Component {
public:
    bool SocialFeatures = false;
    bool Friends = false;
    bool Clans = false;
    bool Store = false;
    bool Events = false;
    bool PlayerLogin = false;
    bool HardCurrency = false;
    bool SoftCurrency = false;
    bool GDPRButton = false;

    // Copies the switches from the asset (all but Events), then applies the social rule.
    void SetLocalFeatureLocks();
    void SetConditionalLocks();
    // Applies the social rule; the title data's own switches are not used.
    void SetRemoteFeatureLocks(const PellowTitleData* titleData);

    void Serialize(vb::FieldIO& io) override;

private:
    LocalFeatureLocksConfig* _localFeatureLocks = nullptr;
};

}  // namespace Pellow
