/*
 * Runs the choice between upgrading a pinata and opening it as it is. Show stores the item, and
 * declining unlocks that stored copy. Upgrading is a chain of answers: the inventory upgrades the
 * container, then refreshes, and ContinueAfterRefresh looks up the new item and hands it to the
 * upgrade screen. The popup is hidden from the first step on, so the later steps work from its
 * stored fields and look up the services again.
 */
#include "ui/pinatas/PinataUpgradeOptionViewModel.h"

#include <memory>

#include "economy/EconomyService.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/config/CatalogContainerConfig.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"
#include "ui/pinatas/PinataUpgradeViewModel.h"

namespace Pellow {

VB_COMPONENT(PinataUpgradeOptionViewModel);

using ServiceLocator::Service;

namespace {

// Gives null while there is no profile service or no player info, and callers test for that. It is
// looked up at each step rather than kept, since waits lie between the steps.
ClientInventory* Inventory() {
    ProfileService* profile = Service<ProfileService>::Get();
    ClientPlayerInfo* info = profile ? profile->ClientPlayerInfo() : nullptr;
    return info ? &info->ClientInventory() : nullptr;
}

void HideSpinner() {
    if (UIService* ui = Service<UIService>::Get()) ui->HideSpinner();
}

}  // namespace

void PinataUpgradeOptionViewModel::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_upgradeButton", _upgradeButton);
    io("_declineButton", _declineButton);
}

void PinataUpgradeOptionViewModel::CheckData(std::vector<std::string>& problems) const {
    if (!_upgradeButton) problems.push_back("field '_upgradeButton': no button set");
    if (!_declineButton) problems.push_back("field '_declineButton': no button set");
}

void PinataUpgradeOptionViewModel::Awake() {
    Popup::Awake();
    if (_upgradeButton) _upgradeButton->onClick.AddListener([this] { OnUpgradePinata(); });
    if (_declineButton) _declineButton->onClick.AddListener([this] { DeclineUpgrade(); });
}

void PinataUpgradeOptionViewModel::Show(const InventoryItem& item) {
    Popup::Show();
    _originalItem = item;
    // The instance's own item id is preferred, and the item's general id is used when the instance
    // has none.
    _originalItemID = item.ItemInstance().ItemId.value_or(item.ID());
    // The cast gives null for an item that is not a container. The original pinata config is then
    // null too, and the upgrade screen skips its scene and opens the upgraded pinata directly.
    _containerConfig = dynamic_cast<CatalogContainerConfig*>(item.CatalogBaseConfig());
    _originalPinataConfig = _containerConfig ? _containerConfig->PinataConfig : nullptr;
}

void PinataUpgradeOptionViewModel::OnUpgradePinata() {
    Hide();
    UIService* ui = Service<UIService>::Get();
    ClientInventory* inventory = Inventory();
    if (!ui || !inventory) {
        vb::Log::Error("Error trying to upgrade the pinata '" + _originalItemID + "'");
        return;
    }
    ui->ShowSpinner();
    // The answer may come after this popup is destroyed, so the success callback tests a reference
    // and, if it is empty, just takes the spinner down. The error callback copies the id and needs
    // no popup at all.
    vb::Ref<PinataUpgradeOptionViewModel> self(this);
    inventory->UpgradeContainer(
        _originalItemID,
        [self](const std::string& upgradedItemID) {
            if (self) self->OnUpgradeSuccess(upgradedItemID);
            else HideSpinner();
        },
        [id = _originalItemID](const PellowError& error) {
            HideSpinner();
            vb::Log::Error("Error trying to upgrade the pinata '" + id + "': " + error.ToString());
        });
}

void PinataUpgradeOptionViewModel::OnUpgradeSuccess(const std::string& upgradedItemID) {
    UIService* ui = Service<UIService>::Get();
    ClientInventory* inventory = Inventory();
    if (!ui || !inventory) return HideSpinner();
    ui->ShowSpinner();
    // Numbers this wait so that one of its two endings counts. With attempt 1, the first to finish
    // finds 1 and moves the counter to 2; the other then finds 2 and returns. A newer upgrade
    // makes older endings stale in the same way.
    const int attempt = ++_upgradeAttempt;
    vb::Ref<PinataUpgradeOptionViewModel> self(this);
    auto go = [self, attempt, upgradedItemID](bool refreshed) {
        if (!self || self->_upgradeAttempt != attempt) return;
        ++self->_upgradeAttempt;
        self->ContinueAfterRefresh(upgradedItemID, refreshed);
    };
    // A refresh that never answers must not leave the spinner up: the wait runs on the interface
    // root, which outlives this popup's hiding.
    auto wait = [](std::function<void(bool)> then) -> vb::Routine {
        co_await vb::WaitForSecondsRealtime(cRefreshWaitSeconds);
        // Running out of time counts as refreshed, so the flow goes on with what the inventory
        // holds. Only an error answer passes false.
        then(true);
    };
    // The callback is passed as a parameter because a coroutine copies its parameters into its own
    // frame. A capture would live in the local lambda, which is gone when this method returns,
    // well before the wait ends.
    vb::StartRoutine(ui, wait(go));
    inventory->RefreshInventory([go] { go(true); }, [go](const PellowError&) { go(false); });
}

void PinataUpgradeOptionViewModel::ContinueAfterRefresh(const std::string& upgradedItemID, bool refreshed) {
    HideSpinner();
    if (!refreshed) {
        vb::Log::Error("Could not refresh the inventory after upgrading the pinata '" + _originalItemID + "'");
        return;
    }
    ClientInventory* inventory = Inventory();
    // The pointer belongs to the inventory and is used only within this call; the upgrade screen's
    // Show copies the item.
    InventoryItem* upgraded = inventory ? inventory->ContainersInventory().Get(upgradedItemID) : nullptr;
    if (!upgraded) {
        vb::Log::Error("The upgraded pinata '" + upgradedItemID + "' is not in the containers inventory");
        return;
    }
    UIService* ui = Service<UIService>::Get();
    auto* screen = ui && ui->ViewStack() ? ui->ViewStack()->GetViewModelAndPushToTop<PinataUpgradeViewModel>() : nullptr;
    if (screen) screen->Show(_originalPinataConfig, *upgraded);
}

void PinataUpgradeOptionViewModel::DeclineUpgrade() {
    Hide();
    EconomyService* economy = Service<EconomyService>::Get();
    // The stored item is empty if Show has never run, and then nothing is unlocked.
    if (economy && _originalItem) economy->PinataManager().UnlockPinata(*_originalItem);
}

}  // namespace Pellow
