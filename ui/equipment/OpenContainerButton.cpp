/*
 * Binds one list entry to an owned container: Init checks the item and fills in the count and
 * icon, and a press hands that same item to the economy service's PinataManager. Awake only hooks
 * up the press, so pressing before a successful Init does nothing. Item and config are held as
 * plain pointers, so both must outlive their use here.
 */
#include "ui/equipment/OpenContainerButton.h"

#include "economy/EconomyService.h"
#include "foundation/services/Service.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/IconFont.h"
#include "engine/ui/Text.h"
#include "foundation/config/CatalogContainerConfig.h"
#include "foundation/inventory/InventoryItem.h"
#include "ui/UISounds.h"

namespace Pellow {

VB_COMPONENT(OpenContainerButton);

void OpenContainerButton::Serialize(vb::FieldIO& io) {
    io("_icon", _icon);
    io("_countText", _countText);
}

void OpenContainerButton::Awake() {
    if (auto* button = GetComponent<vb::Button>()) button->onClick.AddListener([this] { OnPressed(); });
}

void OpenContainerButton::Init(InventoryItem* item) {
    // The cast is the type check: a null item, a null config and a config of another kind all come
    // out null and take the error path.
    auto* config = item ? dynamic_cast<CatalogContainerConfig*>(item->CatalogBaseConfig()) : nullptr;
    if (!config) {
        vb::Log::Error("Passed in an InventoryItem '" + (item ? item->ID() : std::string()) +
                       "' to OpenContainerButton that is not a container!");
        return;
    }
    // Both pointers are set only after the check, so OnPressed finds either the pair or neither.
    _inventoryItem = item;
    _containerConfig = config;
    const auto& uses = item->ItemInstance().RemainingUses;
    // The count may be absent, which hides the text; a count of 0 is present and shows x0.
    if (uses) {
        if (_countText) {
            _countText->SetText("x" + std::to_string(*uses));
            _countText->gameObject()->SetActive(true);
        }
        // The catalogue's icons are drawn by the icon font; a name it lacks shows a gift.
        if (_icon) {
            const std::string icon = vb::IconFont::ForSprite(config->Icon);
            _icon->SetIcon(icon.empty() ? "gift" : icon);
        }
    } else if (_countText) {
        _countText->gameObject()->SetActive(false);
    }
}

void OpenContainerButton::OnPressed() {
    if (!_inventoryItem || !_containerConfig) return;
    vb::Log::Error("_inventoryItem = " + _containerConfig->ItemId);
    if (auto* economy = ServiceLocator::Service<EconomyService>::Get()) economy->PinataManager().TryOpenPinata(*_inventoryItem);
    UISounds::Play("GenericPopup");
}

}  // namespace Pellow
