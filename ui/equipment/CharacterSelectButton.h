#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace vb {
class Image;
class Text;
}  // namespace vb

namespace Pellow {

class CatalogCharacterConfig;
class GreyscaleEffect;
class IInventory;
class InventoryItem;

// One character of the equipment screen's strip: open (owned, with its uses) or locked. Pressing an
// owned one hands the button to the strip; a locked one wiggles and does nothing else.
class CharacterSelectButton : public vb::Component {
public:
    static constexpr int cUpgradeUses = 10;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    void Init(CatalogCharacterConfig* config, std::function<void(CharacterSelectButton*)> onPressed);
    // Open when the characters inventory owns the character, otherwise locked; nothing without a character.
    void Refresh();
    void InitOpen(InventoryItem* item);
    void InitLocked();
    void SetActive(bool on);
    void OnPressed();

    CatalogCharacterConfig* CharacterConfig() const { return _characterConfig; }
    bool Locked() const { return _locked; }
    vb::Text* UpgradeText() const { return _upgradeText.get(); }
    vb::Text* LockedText() const { return _lockedText.get(); }
    vb::Text* CharacterImage() const { return _characterImage.get(); }
    vb::Image* Background() const { return _bgImage.get(); }

private:
    IInventory* Characters();

    // Icons are names of the icon font.
    std::string _cardsIcon = "equipment";
    std::string _lockedIcon = "lock";
    vb::Color _selectedColor = vb::Color(1.0f, 0.54f, 0.12f, 1.0f);
    vb::Color _unselectedColor = vb::Color(0.17f, 0.23f, 0.42f, 1.0f);
    vb::Color _statusBarColor = vb::Color(0.2f, 0.75f, 0.3f, 1.0f);
    vb::Color _statusBarLockedColor = vb::Color(0.45f, 0.45f, 0.5f, 1.0f);
    vb::Ref<vb::Text> _lockedText;
    vb::Ref<vb::Text> _upgradeText;
    vb::Ref<vb::Text> _characterImage;
    vb::Ref<vb::Image> _statusBarBG;
    vb::Ref<vb::Text> _statusIcon;
    vb::Ref<GreyscaleEffect> _greyscaleEffect;

    CatalogCharacterConfig* _characterConfig = nullptr;
    IInventory* _characterInventory = nullptr;
    vb::Ref<vb::Image> _bgImage;
    InventoryItem* _inventoryItem = nullptr;
    bool _locked = true;
    std::function<void(CharacterSelectButton*)> onPressedCallback;
};

}  // namespace Pellow
