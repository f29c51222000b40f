#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class CharacterSelectButton;
class EconomyConfig;
class EquipmentCharacterDisplay;
class ProfileService;

// The equipment screen's strip: one button per catalogue character, in the catalogue's order. The
// equipped character is selected and previewed; pressing an owned one equips it and dresses the
// player's figure at once.
class CharacterSelectUI : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;

    void Init(EquipmentCharacterDisplay* display);
    void Refresh();
    void OnCharacterPressed(CharacterSelectButton* button);

    // The registry's economy configuration unless another is set before Init (tests).
    void SetEconomyConfig(EconomyConfig* config) { _economyConfig = config; }
    void SetButtons(const std::vector<CharacterSelectButton*>& buttons);
    std::vector<CharacterSelectButton*> Buttons() const;
    CharacterSelectButton* ActiveButton() const { return _activeButton.get(); }

private:
    std::vector<vb::Ref<CharacterSelectButton>> _buttons;
    EconomyConfig* _economyConfig = nullptr;
    vb::Ref<EquipmentCharacterDisplay> _characterDisplay;
    vb::Ref<ProfileService> _profileService;
    vb::Ref<CharacterSelectButton> _activeButton;
};

}  // namespace Pellow
