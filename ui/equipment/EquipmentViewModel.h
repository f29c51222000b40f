#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "ui/menu/EquipmentPreviewViewModel.h"

namespace Pellow {

class CharacterSelectUI;
class ContainerInventoryUI;
class EquipmentCharacterDisplay;
class GameController;

// The equipment tab: the strip of catalogue characters, the off-screen preview of the chosen one and
// the containers the player owns. It sets itself up the first time it is shown and keeps the
// preview's environment on while it is shown (also when the tab bar shows its page).
class EquipmentViewModel : public EquipmentPreviewViewModel {
public:
    void Serialize(vb::FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;

    void Show() override;
    void Hide() override;
    void Refresh();
    void SwitchRenderTexture(std::shared_ptr<vb::RenderTexture> texture) override;

    CharacterSelectUI* SelectUI() const { return _selectUI.get(); }
    EquipmentCharacterDisplay* CharacterDisplay() const { return _characterDisplay.get(); }
    ContainerInventoryUI* Containers() const { return _containerInventoryUI.get(); }
    bool Initiated() const { return _initiated; }

private:
    void ShownNow();

    vb::Ref<CharacterSelectUI> _selectUI;
    vb::Ref<EquipmentCharacterDisplay> _characterDisplay;
    vb::Ref<ContainerInventoryUI> _containerInventoryUI;
    vb::Ref<GameController> _gameController;
    bool _initiated = false;
};

}  // namespace Pellow
