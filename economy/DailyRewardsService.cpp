/*
 * Registers itself as a service between Awake and OnDestroy; initialised() turns true only after
 * InitDailyRewards has waited for the next frame, so callers must await it.
 */
#include "economy/DailyRewardsService.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"

namespace Pellow {

VB_COMPONENT(DailyRewardsService);

using ServiceLocator::Service;

void DailyRewardsService::Awake() { Service<DailyRewardsService>::Register(this); }

void DailyRewardsService::OnDestroy() { Service<DailyRewardsService>::Unregister(this, true); }

vb::Routine DailyRewardsService::InitDailyRewards() {
    co_await vb::WaitForNextFrame();
    _initialised = true;
}

}  // namespace Pellow
