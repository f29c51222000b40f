/*
 * Pairs the strip's buttons with catalogue characters by index and keeps one button selected in
 * step with the equipped item. Init has to run first, since it hands the buttons their characters
 * and the press callback; Refresh then takes the selection from the inventory, while a press goes
 * the other way and writes it there. Both paths share the active button and the preview display.
 */
#include "ui/equipment/CharacterSelectUI.h"

#include "character/Character.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/EconomyConfig.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/inventory/InventoryItem.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "gameflow/PlayerController.h"
#include "online/backend/ProfileService.h"
#include "online/social/AvatarService.h"
#include "ui/equipment/CharacterSelectButton.h"
#include "ui/equipment/EquipmentCharacterDisplay.h"

namespace Pellow {

VB_COMPONENT(CharacterSelectUI);

using ServiceLocator::Service;

namespace {
// Null when there is no profile service or it holds no player info, so callers test the result
// before using it.
IInventory* Characters(ProfileService* profile) {
    ClientPlayerInfo* info = profile ? profile->ClientPlayerInfo() : nullptr;
    return info ? &info->ClientInventory().CharactersInventory() : nullptr;
}
}  // namespace

void CharacterSelectUI::Serialize(vb::FieldIO& io) { io("_buttons", _buttons); }

// Order matters: Init gives the button at index i the character at index i.
void CharacterSelectUI::SetButtons(const std::vector<CharacterSelectButton*>& buttons) {
    _buttons.clear();
    for (CharacterSelectButton* b : buttons) _buttons.emplace_back(b);
}

std::vector<CharacterSelectButton*> CharacterSelectUI::Buttons() const {
    std::vector<CharacterSelectButton*> out;
    for (const auto& b : _buttons) out.push_back(b.get());
    return out;
}

// With 5 characters and 3 buttons, indices 3 and 4 each log an error and those characters get no
// button; with 3 characters and 5 buttons, buttons 3 and 4 are switched off, which also makes
// Refresh pass over them.
void CharacterSelectUI::Init(EquipmentCharacterDisplay* display) {
    _characterDisplay = display;
    if (!_economyConfig)
        if (ConfigFinder* finder = ConfigFinder::Instance()) _economyConfig = finder->EconomyConfig();
    _profileService = Service<ProfileService>::Get();
    std::vector<CatalogCharacterConfig*> characters;
    if (_economyConfig)
        for (const auto& [id, config] : _economyConfig->CatalogCharacters) characters.push_back(config);
    for (size_t i = 0; i < characters.size(); ++i) {
        if (i < _buttons.size() && _buttons[i]) {
            _buttons[i]->Init(characters[i], [this](CharacterSelectButton* b) { OnCharacterPressed(b); });
        } else {
            vb::Log::Error("NEEDS FIX! Not enough buttons '" + std::to_string(_buttons.size()) +
                           "' for the amount of characters '" + std::to_string(characters.size()) + "'");
        }
    }
    for (size_t i = characters.size(); i < _buttons.size(); ++i)
        if (_buttons[i]) _buttons[i]->gameObject()->SetActive(false);
}

void CharacterSelectUI::Refresh() {
    for (const auto& b : _buttons)
        if (b && b->gameObject()->activeSelf()) b->Refresh();
    if (!_profileService) _profileService = Service<ProfileService>::Get();
    IInventory* characters = Characters(_profileService.get());
    std::vector<InventoryItem*> equipped = characters ? characters->GetEquipedItems() : std::vector<InventoryItem*>{};
    // With nothing equipped, the previous selection and preview stay as they are.
    if (equipped.empty() || !equipped.front()) return;
    for (const auto& b : _buttons) {
        if (!b || !b->gameObject()->activeSelf() || !b->CharacterConfig()) continue;
        // Only the first equipped item decides the selection.
        if (b->CharacterConfig()->ItemId != equipped.front()->ID()) continue;
        if (_activeButton && _activeButton.get() != b.get()) _activeButton->SetActive(false);
        b->SetActive(true);
        _activeButton = b.get();
        if (_characterDisplay) _characterDisplay->ShowCharacter(b->CharacterConfig());
        break;
    }
}

// Does not check ownership itself; it relies on the button to hold back presses while locked.
void CharacterSelectUI::OnCharacterPressed(CharacterSelectButton* button) {
    if (!button || !button->CharacterConfig()) return;
    // Off before on, so that pressing the button already active leaves it selected.
    if (_activeButton) _activeButton->SetActive(false);
    _activeButton = button;
    button->SetActive(true);
    CatalogCharacterConfig* config = button->CharacterConfig();
    if (_characterDisplay) _characterDisplay->ShowCharacter(config);
    if (!_profileService) _profileService = Service<ProfileService>::Get();
    // Equipping has to come before the avatar request below, which would otherwise draw the
    // previous character.
    if (IInventory* characters = Characters(_profileService.get())) characters->Equip(config->ItemId);
    if (Character* figure = PlayerController::PlayerFigure()) vb::StartRoutine(figure, figure->EquipItem(config));
    // The avatar picture is drawn from the equipped character.
    if (auto* avatars = Service<AvatarService>::Get()) avatars->ForceRenderOfAvatar(ClientPlayerInfo::TitlePlayerID());
}

}  // namespace Pellow
