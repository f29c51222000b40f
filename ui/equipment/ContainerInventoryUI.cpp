/*
 * Shows the player's containers on a fixed set of buttons, with a text in their place when none is
 * shown. Awake puts the list in its empty state, and RefreshContainers rebuilds it from scratch.
 * Enabling only subscribes to the inventory's refresh event and does not fill the list, so the
 * contents change at the next event or at a direct call.
 */
#include "ui/equipment/ContainerInventoryUI.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "online/backend/ProfileService.h"
#include "ui/equipment/OpenContainerButton.h"

namespace Pellow {

VB_COMPONENT(ContainerInventoryUI);

using ServiceLocator::Service;

namespace {
ClientInventory* Inventory(ProfileService* profile) {
    ClientPlayerInfo* info = profile ? profile->ClientPlayerInfo() : nullptr;
    return info ? &info->ClientInventory() : nullptr;
}
}  // namespace

void ContainerInventoryUI::Serialize(vb::FieldIO& io) {
    io("_containerButtons", _containerButtons);
    io("_emptyText", _emptyText);
}

void ContainerInventoryUI::SetButtons(const std::vector<OpenContainerButton*>& buttons) {
    _containerButtons.clear();
    for (OpenContainerButton* b : buttons) {
        _containerButtons.emplace_back(b);
        // Buttons handed over after Awake has run would miss its hiding pass, so they are hidden
        // here too.
        if (b) b->gameObject()->SetActive(false);
    }
}

std::vector<OpenContainerButton*> ContainerInventoryUI::Buttons() const {
    std::vector<OpenContainerButton*> out;
    for (const auto& b : _containerButtons) out.push_back(b.get());
    return out;
}

void ContainerInventoryUI::Awake() {
    for (const auto& b : _containerButtons)
        if (b) b->gameObject()->SetActive(false);
    if (_emptyText) _emptyText->SetActive(true);
    _profileService = Service<ProfileService>::Get();
}

void ContainerInventoryUI::OnEnable() {
    if (!_profileService) _profileService = Service<ProfileService>::Get();
    // Zero in _refreshedSubscription means not subscribed, and the check keeps a second
    // subscription from being added. Without player records nothing is subscribed, and the next
    // enable tries again.
    if (ClientInventory* inventory = Inventory(_profileService.get()); inventory && !_refreshedSubscription)
        _refreshedSubscription = inventory->OnInventoryRefreshed.Subscribe(this, [this] { RefreshContainers(); });
}

void ContainerInventoryUI::OnDisable() {
    if (ClientInventory* inventory = Inventory(_profileService.get()); inventory && _refreshedSubscription)
        inventory->OnInventoryRefreshed.Unsubscribe(_refreshedSubscription);
    _refreshedSubscription = 0;
}

void ContainerInventoryUI::RefreshContainers() {
    for (const auto& b : _containerButtons)
        if (b) b->gameObject()->SetActive(false);
    if (!_profileService) _profileService = Service<ProfileService>::Get();
    ClientInventory* inventory = Inventory(_profileService.get());
    bool any = false;
    if (inventory) {
        std::vector<InventoryItem*> containers = inventory->ContainersInventory().GetAll();
        // Stops at the shorter list: 5 containers on 3 buttons show the first 3. An empty button
        // slot leaves out the container of the same index.
        for (size_t i = 0; i < containers.size() && i < _containerButtons.size(); ++i) {
            if (!_containerButtons[i]) continue;
            // The button gets its container before it is switched on, so it does not appear with
            // an earlier one.
            _containerButtons[i]->Init(containers[i]);
            _containerButtons[i]->gameObject()->SetActive(true);
            any = true;
        }
    }
    // Follows the buttons really shown, not the number of containers owned.
    if (_emptyText) _emptyText->SetActive(!any);
}

}  // namespace Pellow
