/*
 * Stages the bonus offer as one timed routine, started each time the component is enabled. The
 * in-game screen hides first, then the portal appears, the camera target moves from portal to
 * figure, and the bonus screen opens last. Both events fire whether or not the screens exist.
 */
#include "gameflow/LevelBonusOffer.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "gameflow/Level.h"
#include "character/HumanoidOutfit.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/services/Service.h"
#include "gameflow/PlayerController.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/screens/BonusViewModel.h"
#include "ui/screens/InGameViewModel.h"

namespace Pellow {

VB_COMPONENT(LevelBonusOffer);

void LevelBonusOffer::Awake() { _level = GetComponent<::Pellow::Level>(); }

void LevelBonusOffer::OnEnable() {
    // The portal is hidden again here, so every enabling starts from the same state with the
    // camera aimed at it.
    if (vb::GameObject* portal = _wormholePortal.get()) {
        portal->SetActive(false);
        _cameraTarget = portal->transform();
    }
    vb::StartRoutine(this, BonusOfferRoutine());
}

namespace {
// Returns the first view model of type T, or null when the UI service, its stack or the screen is
// missing.
template <class T> T* Screen() {
    UIService* ui = ServiceLocator::Service<UIService>::Get();
    if (!ui || !ui->ViewStack()) return nullptr;
    for (ViewModel* vm : ui->ViewStack()->viewModels())
        if (auto* screen = dynamic_cast<T*>(vm)) return screen;
    return nullptr;
}
}  // namespace

// After the first frame the portal shows at 1.5 s, the camera turns at 3.5 s and the bonus screen
// opens at 4.25 s.
vb::Routine LevelBonusOffer::BonusOfferRoutine() {
    co_await vb::WaitForNextFrame();
    if (auto* inGame = Screen<InGameViewModel>()) inGame->Hide();
    OnStagingStarted.Invoke();
    co_await vb::WaitForSeconds(cPortalDelay);
    if (vb::GameObject* portal = _wormholePortal.get()) portal->SetActive(true);
    co_await vb::WaitForSeconds(cCameraDelay);
    // Looked up only if SetFigureTarget gave nothing; without a pelvis the camera stays on the
    // portal.
    if (!_figureTarget)
        if (PlayerController* player = ServiceLocator::Service<PlayerController>::Get(); player && player->Character())
            if (HumanoidOutfit* rig = player->Character()->Rig(); rig && rig->RagdollPelvis())
                _figureTarget = rig->RagdollPelvis()->transform();
    if (_figureTarget) _cameraTarget = _figureTarget.get();
    co_await vb::WaitForSeconds(cScreenDelay);
    if (Screen<BonusViewModel>()) {
        if (auto* screen = ServiceLocator::Service<UIService>::Get()->ViewStack()->GetViewModelAndPushToTop<BonusViewModel>())
            screen->Show();
    }
    OnShowBonusScreen.Invoke();
}

void LevelBonusOffer::Serialize(vb::FieldIO& io) { io("WormholePortal", _wormholePortal); }

}  // namespace Pellow
