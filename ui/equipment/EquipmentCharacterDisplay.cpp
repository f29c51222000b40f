/*
 * Passes the chosen character to the name text and to a render environment that may turn up later.
 * Environment() looks up the controller and the environment until it has them. ShowCharacter sets
 * the name at once and, with no environment yet, raises _pending, which makes Update try again
 * each frame until the character can be handed over.
 */
#include "ui/equipment/EquipmentCharacterDisplay.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "rendering/equipment/EquipmentRTEnviroment.h"

namespace Pellow {

VB_COMPONENT(EquipmentCharacterDisplay);

using ServiceLocator::Service;

void EquipmentCharacterDisplay::Serialize(vb::FieldIO& io) { io("_characterNameText", _characterNameText); }

void EquipmentCharacterDisplay::SetCharacterNameText(vb::Text* text) { _characterNameText = text; }

void EquipmentCharacterDisplay::Init() {
    _gameController = Service<GameController>::Get();
    Environment();
}

EquipmentRTEnviroment* EquipmentCharacterDisplay::Environment() {
    if (!_rtEnviroment && !_gameController) _gameController = Service<GameController>::Get();
    if (!_rtEnviroment && _gameController) _rtEnviroment = _gameController->RTEnviroments().EquipmentRTEnviroment();
    return _rtEnviroment.get();
}

void EquipmentCharacterDisplay::RenderEquipmentMenu(bool on) {
    if (EquipmentRTEnviroment* environment = Environment()) environment->gameObject()->SetActive(on);
}

void EquipmentCharacterDisplay::ShowCharacter(CatalogCharacterConfig* config) {
    _activeCharacterConfig = config;
    if (!config) return;
    if (_characterNameText) _characterNameText->SetText(vb::Localization::Get(config->DisplayName));
    EquipmentRTEnviroment* environment = Environment();
    // Also clears a wait left from an earlier choice. While waiting, only the latest character is
    // remembered, so earlier ones are never sent.
    _pending = !environment;
    if (environment) environment->ShowCharacter(config);
}

void EquipmentCharacterDisplay::Update() {
    if (!_pending || !Environment()) return;
    _pending = false;
    // The choice may have been cleared with a null config during the wait; then the wait just
    // ends.
    if (_activeCharacterConfig) _rtEnviroment->ShowCharacter(_activeCharacterConfig);
}

}  // namespace Pellow
