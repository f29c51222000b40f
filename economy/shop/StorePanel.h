#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Button;
class GameObject;
class Text;
}  // namespace vb

namespace Pellow {

class ItemBall;
class ItemCharecter;
class ItemItems;
class ItemPos;
class StoreManager;

// One layout version of the shop's panel, with its own widgets and cards. When it first starts it hands
// them to the store manager, which then prices the cards; the pose outline goes to the stored pose.
class StorePanel : public vb::Component {
public:
    // The panel created last.
    static inline vb::Ref<StorePanel> _storePanel;

    void Awake() override;
    void Start() override;
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;

    // Hands the widgets and cards to the store manager and prices them; once per panel.
    void ActivateStore();
    // Outlines the pose card whose list position is the stored "selectPos".
    void Activate_Outline();
    bool bound() const { return _bound; }

    vb::Ref<::Pellow::StoreManager> _storeManager;
    vb::Ref<vb::Button> CoinsBtn, AdsBtn, CoinsBallBtn, AdsBallBtn, CoinsPosBtn, AdsPosBtn, CoinsItemBtn, AdsItemBtn;
    vb::Ref<vb::Button> ItemsBtn;
    vb::Ref<vb::Text> PriceTxt, AdsWatchTxt, PriceBallTxt, AdsWatchBallTxt, PricePosTxt, AdsWatchPosTxt, PriceItemTxt,
        AdsWatchItemTxt;
    std::vector<vb::Ref<ItemCharecter>> MyItemCharacters;
    std::vector<vb::Ref<ItemBall>> MyItemBalls;
    std::vector<vb::Ref<ItemPos>> MyItemPoss;
    std::vector<vb::Ref<ItemItems>> MyItemItems;
    vb::Ref<vb::GameObject> PanelCharacter, PanelBall, PanelPos, PanelItem;
    // The panel's tab buttons and close button, bound to the store manager when the panel binds.
    vb::Ref<vb::Button> _characterTabButton, _ballTabButton, _posTabButton, _closeButton;

private:
    bool _bound = false;
};

}  // namespace Pellow
