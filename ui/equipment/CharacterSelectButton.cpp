/*
 * Draws one character as open or locked and decides what a press on it does. Init stores the
 * character and the strip's callback, then Refresh asks the characters inventory about ownership
 * and hands over to InitOpen or InitLocked, which set the same widgets in opposite ways. A press
 * asks the inventory again and calls back only for an owned character. The selection colour is
 * separate from all this: the strip sets it through SetActive.
 */
#include "ui/equipment/CharacterSelectButton.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/IconFont.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/inventory/InventoryItem.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "online/backend/ProfileService.h"
#include "ui/UISounds.h"
#include "ui/widgets/GreyscaleEffect.h"

namespace Pellow {

VB_COMPONENT(CharacterSelectButton);

using ServiceLocator::Service;

void CharacterSelectButton::Serialize(vb::FieldIO& io) {
    io("_cardsIcon", _cardsIcon);
    io("_lockedIcon", _lockedIcon);
    io("_selectedColor", _selectedColor);
    io("_unselectedColor", _unselectedColor);
    io("_statusBarColor", _statusBarColor);
    io("_statusBarLockedColor", _statusBarLockedColor);
    io("_lockedText", _lockedText);
    io("_upgradeText", _upgradeText);
    io("_characterImage", _characterImage);
    io("_statusBarBG", _statusBarBG);
    io("_statusIcon", _statusIcon);
    io("_greyscaleEffect", _greyscaleEffect);
}

void CharacterSelectButton::Awake() {
    if (auto* button = GetComponent<vb::Button>()) button->onClick.AddListener([this] { OnPressed(); });
}

void CharacterSelectButton::Init(CatalogCharacterConfig* config, std::function<void(CharacterSelectButton*)> onPressed) {
    _characterConfig = config;
    onPressedCallback = std::move(onPressed);
    _bgImage = GetComponent<vb::Image>();
    // The catalogue's icons are drawn by the icon font; a name it lacks shows a figure.
    if (_characterImage && config) _characterImage->SetIcon(vb::IconFont::Has(config->Icon) ? config->Icon : "user");
    Refresh();
}

// The pointer is kept from the first call that finds the player info. Until then this returns null
// and looks again at the next call, and a null inventory counts as owning nothing.
IInventory* CharacterSelectButton::Characters() {
    // Taken when first needed: the screen may be set up before the player's records are.
    if (!_characterInventory) {
        auto* profile = Service<ProfileService>::Get();
        ClientPlayerInfo* info = profile ? profile->ClientPlayerInfo() : nullptr;
        _characterInventory = info ? &info->ClientInventory().CharactersInventory() : nullptr;
    }
    return _characterInventory;
}

// Called again after the inventory changes, this moves the button between its two looks. Without a
// character it leaves the current look alone.
void CharacterSelectButton::Refresh() {
    if (!_characterConfig) return;
    Characters();
    InventoryItem* owned = _characterInventory && _characterInventory->Owns(_characterConfig->ItemId)
                               ? _characterInventory->Get(_characterConfig->ItemId)
                               : nullptr;
    if (owned)
        InitOpen(owned);
    else
        InitLocked();
}

void CharacterSelectButton::InitOpen(InventoryItem* item) {
    _inventoryItem = item;
    _locked = false;
    if (_characterImage) _characterImage->SetColor(vb::Color::white());
    if (_statusIcon) _statusIcon->SetIcon(_cardsIcon);
    if (_greyscaleEffect) _greyscaleEffect->SetEnabled(false);
    if (_statusBarBG) _statusBarBG->SetColor(_statusBarColor);
    if (_lockedText) _lockedText->gameObject()->SetActive(false);
    if (_upgradeText) {
        // With 3 remaining uses the text reads "3/10". An item without a use count, or no item,
        // leaves the part before the slash empty.
        const auto& uses = item ? item->ItemInstance().RemainingUses : std::nullopt;
        _upgradeText->SetText((uses ? std::to_string(*uses) : std::string()) + "/" + std::to_string(cUpgradeUses));
        _upgradeText->gameObject()->SetActive(true);
    }
}

void CharacterSelectButton::InitLocked() {
    _inventoryItem = nullptr;
    _locked = true;
    if (_characterImage) _characterImage->SetColor(vb::Color(0.75f, 0.75f, 0.75f, 1.0f));
    if (_statusIcon) _statusIcon->SetIcon(_lockedIcon);
    if (_greyscaleEffect) _greyscaleEffect->SetEnabled(true);
    if (_statusBarBG) _statusBarBG->SetColor(_statusBarLockedColor);
    if (_lockedText) _lockedText->gameObject()->SetActive(true);
    if (_upgradeText) _upgradeText->gameObject()->SetActive(false);
}

// Changes only the background colour and leaves the object's visibility alone. The background is
// looked up in Init, so an earlier call has no effect.
void CharacterSelectButton::SetActive(bool on) {
    if (_bgImage) _bgImage->SetColor(on ? _selectedColor : _unselectedColor);
}

void CharacterSelectButton::OnPressed() {
    vb::Transform* t = transform();
    vb::Tween::Kill(t);
    // A quick second press can stop the first punch midway. Going back to scale one keeps the
    // leftover from becoming the base of the next punch, so the size does not drift.
    t->SetLocalScale(vb::Vector3::one());
    // Ownership is read from the inventory and not from _locked, so a character gained since the
    // last Refresh can be chosen even while the button still looks locked.
    const bool owned = _characterConfig && Characters() && _characterInventory->Owns(_characterConfig->ItemId);
    if (!owned) {
        vb::DOPunchScale(t, vb::Vector3::one() * -0.02f, 0.5f, 7, 1.0f);
        if (_statusIcon) {
            vb::Transform* icon = _statusIcon->transform();
            vb::Tween::Kill(icon);
            // Same reset as for the scale: without it a repeated press would start the 20 degree
            // wiggle from a tilted icon.
            icon->SetLocalRotation(vb::Quaternion::identity());
            vb::DOPunchRotation(icon, vb::Vector3(0, 0, 20), 1.0f, 5, 1.0f)->SetEase(vb::Ease::OutElastic);
        }
        UISounds::Play("HourGlassWiggle");
        return;
    }
    vb::DOPunchScale(t, vb::Vector3::one() * -0.05f, 0.5f, 7, 1.0f);
    UISounds::Play("GenericWhoosh");
    if (onPressedCallback) onPressedCallback(this);
}

}  // namespace Pellow
