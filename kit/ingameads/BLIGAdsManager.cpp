/*
 * Ties the in-game manager's start to the end of the consent step and supplies default remote
 * values for the placement chooser. The network modules wait on this manager in turn.
 */
#include "kit/ingameads/BLIGAdsManager.h"

#include "engine/core/TypeRegistry.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

VB_COMPONENT(BLIGAdsManager);
VB_ASSET(BLIGAdsSettings);

BLModule* BLIGAdsManager::Parent() const { return BLCore::Instance(); }

void BLIGAdsManager::InitializeCallbacks() {
    InitWithoutTimer();
    // The token is stored so that ClearInitialization can remove exactly this subscription.
    _initialization = BLUserConsent::OnComplete().Subscribe(this, [this] { Initialize(); });
    // The defaults are 0 for the configuration and 5 for the refresh rate, which the chooser uses
    // as seconds.
    BLRemoteConfig::AddDefaultValues({{RC_INGAMEADS_CONFIG, BLRemoteValue(int32_t{0})},
                                      {RC_INGAMEADS_BACKFILL_REFRESH_RATE, BLRemoteValue(int32_t{5})}});
}

void BLIGAdsManager::ClearInitialization() {
    BLUserConsent::OnComplete().Unsubscribe(_initialization);
    _initialization = 0;
}

}  // namespace Brightloop
