#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Text;
}

namespace Pellow {

class CatalogCharacterConfig;
class EquipmentRTEnviroment;
class GameController;

// The equipment screen's preview: the chosen character's name, and the character on the equipment
// render environment, which films it off screen.
class EquipmentCharacterDisplay : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Update() override;

    // Takes the game controller and its equipment environment.
    void Init();
    // Switches the environment's object on or off when there is one.
    void RenderEquipmentMenu(bool on);
    // The name shows at once; the environment shows the character once it is there (its scene may
    // still be loading).
    void ShowCharacter(CatalogCharacterConfig* config);

    CatalogCharacterConfig* ActiveCharacterConfig() const { return _activeCharacterConfig; }
    vb::Text* CharacterNameText() const { return _characterNameText.get(); }
    void SetCharacterNameText(vb::Text* text);

private:
    EquipmentRTEnviroment* Environment();

    vb::Ref<vb::Text> _characterNameText;
    CatalogCharacterConfig* _activeCharacterConfig = nullptr;
    vb::Ref<EquipmentRTEnviroment> _rtEnviroment;
    vb::Ref<GameController> _gameController;
    // A character chosen while the environment was not there yet.
    bool _pending = false;
};

}  // namespace Pellow
