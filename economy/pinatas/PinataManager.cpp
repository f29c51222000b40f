/*
 * Takes an inventory item to the pinata screen. Each request becomes a Step and goes through
 * WithEnvironment, which runs it at once when the scene and screens are present, and otherwise
 * starts a loading routine that ends in the same Run. Run either shows the upgrade offer or spends
 * the container in Unlock, whose callbacks share the _unlocking flag with it.
 */
#include "economy/pinatas/PinataManager.h"

#include "economy/EconomyService.h"
#include "economy/pinatas/PinataEnvironment.h"
#include "engine/core/Log.h"
#include "foundation/config/CatalogContainerConfig.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/loading/UILoadingController.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"
#include "ui/pinatas/PinataUpgradeOptionViewModel.h"
#include "ui/pinatas/PinataViewModel.h"

namespace Pellow {

using ServiceLocator::Service;

namespace {

// An item without a catalog config also gives null, since a dynamic_cast of a null pointer is
// null.
CatalogContainerConfig* PinataContainer(const InventoryItem& item) {
    auto* container = dynamic_cast<CatalogContainerConfig*>(item.CatalogBaseConfig());
    return container && container->ContainerType == ContainerType::Pinata ? container : nullptr;
}

}  // namespace

PinataEnvironment* PinataManager::Environment() {
    GameController* game = Service<GameController>::Get();
    return game ? game->RTEnviroments().PinataEnvironment() : nullptr;
}

void PinataManager::TryOpenPinata(const InventoryItem& item) {
    CatalogContainerConfig* container = PinataContainer(item);
    if (!container) {
        vb::Log::Error("Trying to open a pinata but a container that is not a pinata is passed in '" + item.ID() + "'");
        return;
    }
    WithEnvironment(item, container->Upgradable ? Step::Offer : Step::Unlock);
}

// Skips the Upgradable test, so an upgradable pinata opens as it is, without the offer.
void PinataManager::UnlockPinata(const InventoryItem& item) { WithEnvironment(item, Step::Unlock); }

bool PinataManager::ScreensLoaded() {
    UIService* ui = Service<UIService>::Get();
    return ui && ui->ViewStack() && ui->ViewStack()->HasViewModel<PinataViewModel>();
}

void PinataManager::WithEnvironment(const InventoryItem& item, Step step) {
    // Both are needed: the environment alone would leave the steps without a view model to push.
    if (Environment() && ScreensLoaded()) return Run(item, step);
    vb::StartRoutine(&_economy, LoadEnvironmentThen(item, step));
}

// The item is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first wait.
vb::Routine PinataManager::LoadEnvironmentThen(InventoryItem item, Step step) {
    UIService* ui = Service<UIService>::Get();
    if (ui) ui->ShowSpinner();
    if (LoadingController* loading = Service<LoadingController>::Get()) {
        // The pinata screens are not among the start-up's interface scenes.
        if (!ScreensLoaded() && loading->UILoadingController())
            co_await loading->UILoadingController()->LoadViewModel(UILoadingController::cPinataPopupScene);
        co_await loading->LoadPinataScene();
    }
    // The environment puts itself into the game's holder when its scene starts.
    for (int i = 0; i < cEnvironmentWaitFrames && !Environment(); ++i) co_await vb::WaitForNextFrame();
    // The service is looked up again after the waits. The spinner goes before the check below, so
    // a failed load does not leave it up.
    if ((ui = Service<UIService>::Get())) ui->HideSpinner();
    if (!Environment() || !ScreensLoaded()) {
        vb::Log::Error("The pinata scenes 'PinataEnviromentScene' and 'UIPinata' did not load; the pinata '" +
                       item.ID() + "' stays unopened");
        co_return;
    }
    Run(item, step);
}

void PinataManager::Run(const InventoryItem& item, Step step) {
    if (step == Step::Unlock) return Unlock(item);
    UIService* ui = Service<UIService>::Get();
    auto* offer = ui && ui->ViewStack() ? ui->ViewStack()->GetViewModelAndPushToTop<PinataUpgradeOptionViewModel>()
                                        : nullptr;
    if (offer) offer->Show(item);
}

void PinataManager::Unlock(const InventoryItem& item) {
    UIService* ui = Service<UIService>::Get();
    ProfileService* profile = Service<ProfileService>::Get();
    ClientPlayerInfo* info = profile ? profile->ClientPlayerInfo() : nullptr;
    if (!ui || !info) {
        vb::Log::Error("Error trying to unlock the pinata");
        return;
    }
    // One container, one opening: a second tap while the first is out opens nothing.
    if (*_unlocking) {
        vb::Log::Warning("The pinata '" + item.ID() + "' is already being opened");
        return;
    }
    *_unlocking = true;
    ui->ShowSpinner();
    CatalogContainerConfig* container = PinataContainer(item);
    // The callbacks hold their own share of the flag, so clearing it stays valid even if this
    // manager is gone when they run.
    std::shared_ptr<bool> unlocking = _unlocking;
    // Both callbacks clear the flag before anything that can return early; left true, it would
    // turn away later openings.
    info->ClientInventory().UnlockContainer(
        item.ID(),
        [container, unlocking](const std::vector<InventoryItem>& granted) {
            *unlocking = false;
            // Inside the spend's transaction: the screen pays the container's currency as it opens,
            // before the pinata is even hit, so closing it or a kill loses nothing.
            UIService* ui = Service<UIService>::Get();
            if (!ui) return;
            if (auto* screen = ui->ViewStack() ? ui->ViewStack()->GetViewModelAndPushToTop<PinataViewModel>() : nullptr)
                screen->Show(container, granted);
            // Reached with or without a screen, so the spinner does not stay up when the view
            // model is not found.
            ui->HideSpinner();
        },
        [unlocking](const PellowError& error) {
            *unlocking = false;
            UIService* ui = Service<UIService>::Get();
            if (ui) {
                ui->HideSpinner();
                ui->ShowErrorPopup("Error", error.ToString());
            }
            // Outside the interface check, so a failure is logged even when there is no popup to
            // show it.
            vb::Log::Error("Error trying to unlock the pinata");
        });
}

}  // namespace Pellow
