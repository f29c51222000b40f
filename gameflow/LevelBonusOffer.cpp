#include "gameflow/LevelBonusOffer.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "gameflow/Level.h"

namespace Pellow {

VB_COMPONENT(LevelBonusOffer);

void LevelBonusOffer::Awake() { _level = GetComponent<::Pellow::Level>(); }

void LevelBonusOffer::OnEnable() {
    if (vb::GameObject* portal = _wormholePortal.get()) {
        portal->SetActive(false);
        _cameraTarget = portal->transform();
    }
    vb::StartRoutine(this, BonusOfferRoutine());
}

vb::Routine LevelBonusOffer::BonusOfferRoutine() {
    co_await vb::WaitForNextFrame();
    OnStagingStarted.Invoke();
    co_await vb::WaitForSeconds(cPortalDelay);
    if (vb::GameObject* portal = _wormholePortal.get()) portal->SetActive(true);
    co_await vb::WaitForSeconds(cCameraDelay);
    if (_figureTarget) _cameraTarget = _figureTarget.get();
    co_await vb::WaitForSeconds(cScreenDelay);
    OnShowBonusScreen.Invoke();
}

void LevelBonusOffer::Serialize(vb::FieldIO& io) { io("WormholePortal", _wormholePortal); }

}  // namespace Pellow
