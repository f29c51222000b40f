/*
 * Works out which features are on, in two steps: the switches are copied from the assigned asset,
 * then the social rule cuts them back. The results sit in public members that other code can read.
 */
#include "foundation/config/FeatureLock.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(FeatureLock);

void FeatureLock::Serialize(vb::FieldIO& io) { io("_localFeatureLocks", _localFeatureLocks); }

void FeatureLock::SetLocalFeatureLocks() {
    // Without an asset the switches keep their present values, and the social rule still runs on
    // them.
    if (_localFeatureLocks) {
        HardCurrency = _localFeatureLocks->HardCurrency;
        SoftCurrency = _localFeatureLocks->SoftCurrency;
        PlayerLogin = _localFeatureLocks->PlayerLogin;
        SocialFeatures = _localFeatureLocks->SocialFeatures;
        Friends = _localFeatureLocks->Friends;
        Clans = _localFeatureLocks->Clans;
        Store = _localFeatureLocks->Store;
        GDPRButton = _localFeatureLocks->GDPRButton;
    }
    // Must come after the copy, which could otherwise turn Friends or Clans back on.
    SetConditionalLocks();
}

void FeatureLock::SetConditionalLocks() {
    // The rule only turns switches off. With PlayerLogin off and the other three on, all three end
    // up off; turning PlayerLogin on later does not bring them back until the asset is copied
    // again.
    if (PlayerLogin && SocialFeatures) return;
    SocialFeatures = false;
    Friends = false;
    Clans = false;
}

void FeatureLock::SetRemoteFeatureLocks(const PellowTitleData* titleData) {
    if (!titleData) vb::Log::Error("NULL data passed into SetRemoteFeatureLocks");
    SetConditionalLocks();
}

}  // namespace Pellow
