#include "gameflow/PlayerController.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"

namespace Pellow {

VB_COMPONENT(PlayerController);

using ServiceLocator::Service;

void PlayerController::Awake() { Service<PlayerController>::Register(this); }

void PlayerController::OnDestroy() { Service<PlayerController>::Unregister(this, true); }

void PlayerController::PostTryEnableOnlineMode() { _setUp = true; }

}  // namespace Pellow
