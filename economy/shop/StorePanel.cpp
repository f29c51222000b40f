/*
 * Binds one layout of the shop to the StoreManager on its first start. It copies its widgets,
 * pages and cards into the manager, connects the tab and close buttons to the manager's methods,
 * has the cards priced and marks the selected pose. The order matters: pricing works on the
 * manager's card lists, so these must be copied first. Afterwards the manager drives the widgets
 * directly.
 */
#include "economy/shop/StorePanel.h"

#include "economy/shop/ItemBall.h"
#include "economy/shop/ItemCharecter.h"
#include "economy/shop/ItemItems.h"
#include "economy/shop/ItemPos.h"
#include "economy/shop/StoreManager.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Pellow {

VB_COMPONENT(StorePanel);

void StorePanel::Serialize(vb::FieldIO& io) {
    io("_storeManager", _storeManager);
    io("CoinsBtn", CoinsBtn);
    io("AdsBtn", AdsBtn);
    io("CoinsBallBtn", CoinsBallBtn);
    io("AdsBallBtn", AdsBallBtn);
    io("CoinsPosBtn", CoinsPosBtn);
    io("AdsPosBtn", AdsPosBtn);
    io("CoinsItemBtn", CoinsItemBtn);
    io("AdsItemBtn", AdsItemBtn);
    io("ItemsBtn", ItemsBtn);
    io("PriceTxt", PriceTxt);
    io("AdsWatchTxt", AdsWatchTxt);
    io("PriceBallTxt", PriceBallTxt);
    io("AdsWatchBallTxt", AdsWatchBallTxt);
    io("PricePosTxt", PricePosTxt);
    io("AdsWatchPosTxt", AdsWatchPosTxt);
    io("PriceItemTxt", PriceItemTxt);
    io("AdsWatchItemTxt", AdsWatchItemTxt);
    io("MyItemCharacters", MyItemCharacters);
    io("MyItemBalls", MyItemBalls);
    io("MyItemPoss", MyItemPoss);
    io("MyItemItems", MyItemItems);
    io("PanelCharacter", PanelCharacter);
    io("PanelBall", PanelBall);
    io("PanelPos", PanelPos);
    io("PanelItem", PanelItem);
    io("_characterTabButton", _characterTabButton);
    io("_ballTabButton", _ballTabButton);
    io("_posTabButton", _posTabButton);
    io("_closeButton", _closeButton);
}

void StorePanel::CheckData(std::vector<std::string>& problems) const {
    if (!_storeManager) problems.push_back("field '_storeManager': no store manager set");
    if (!PanelCharacter || !PanelBall || !PanelPos) problems.push_back("fields 'PanelCharacter', 'PanelBall', 'PanelPos': a tab page is missing");
    // The item tab is not required here: a layout may have no item cards, and InitPrices then
    // leaves that tab out.
    if (MyItemCharacters.empty() || MyItemBalls.empty() || MyItemPoss.empty())
        problems.push_back("fields 'MyItemCharacters', 'MyItemBalls', 'MyItemPoss': a tab has no cards");
}

void StorePanel::Awake() { _storePanel = this; }

void StorePanel::Start() { ActivateStore(); }

void StorePanel::ActivateStore() {
    // Binding twice would add the listeners a second time and run each button's action twice per
    // press.
    if (_bound) return;
    _bound = true;
    if (ItemsBtn) ItemsBtn->gameObject()->SetActive(false);
    // The manager set in data comes first; the scene's registered instance is the fallback.
    StoreManager* m = _storeManager ? _storeManager.get() : StoreManager::Instance();
    if (!m) return;
    // These fields are copied even when empty, so the manager does not go on using such a widget
    // from a layout bound earlier.
    m->CoinsBtn = CoinsBtn;
    m->AdsBtn = AdsBtn;
    m->CoinsBallBtn = CoinsBallBtn;
    m->AdsBallBtn = AdsBallBtn;
    m->CoinsPosBtn = CoinsPosBtn;
    m->AdsPosBtn = AdsPosBtn;
    m->CoinsItemBtn = CoinsItemBtn;
    m->AdsItemBtn = AdsItemBtn;
    m->PriceTxt = PriceTxt;
    m->AdsWatchTxt = AdsWatchTxt;
    m->PriceBallTxt = PriceBallTxt;
    m->AdsWatchBallTxt = AdsWatchBallTxt;
    m->PricePosTxt = PricePosTxt;
    m->AdsWatchPosTxt = AdsWatchPosTxt;
    m->PriceItemTxt = PriceItemTxt;
    m->AdsWatchItemTxt = AdsWatchItemTxt;
    m->MyItemCharacters = MyItemCharacters;
    m->MyItemBalls = MyItemBalls;
    m->MyItemPoss = MyItemPoss;
    m->MyItemItems = MyItemItems;
    m->PanelCharacter = PanelCharacter;
    m->PanelBall = PanelBall;
    m->PanelPos = PanelPos;
    m->PanelItem = PanelItem;
    // The exception to the plain copying: a layout without this button leaves the manager's own
    // reference in place.
    if (ItemsBtn) m->ItemsBtn = ItemsBtn;
    // The listeners hold a Ref and ask it again at every press, doing nothing if it gives null,
    // instead of keeping the raw pointer.
    vb::Ref<StoreManager> manager(m);
    auto bind = [manager](vb::Button* button, void (StoreManager::*action)()) {
        if (button)
            button->onClick.AddListener([manager, action] {
                if (StoreManager* s = manager.get()) (s->*action)();
            });
    };
    bind(_characterTabButton.get(), &StoreManager::OpenCharacter);
    bind(_ballTabButton.get(), &StoreManager::OpenBall);
    bind(_posTabButton.get(), &StoreManager::OpenPos);
    bind(ItemsBtn.get(), &StoreManager::OpenItems);
    if (vb::Button* close = _closeButton.get())
        close->onClick.AddListener([manager] {
            if (StoreManager* s = manager.get(); s && s->IsOpen() && !s->IsClosing()) s->Close();
        });
    // Comes after the copying because it reads the manager's card lists and may hide the manager's
    // shop button.
    m->InitPrices();
    Activate_Outline();
}

void StorePanel::Activate_Outline() {
    // Without a stored choice the first pose counts as selected. With 2 stored and four cards, the
    // third card's outline is switched on and the others off; a number beyond the list leaves none
    // on. Empty slots still count as positions, so the numbering follows the list.
    int selected = vb::StoredSettings::GetInt("selectPos", 0);
    for (size_t i = 0; i < MyItemPoss.size(); ++i)
        if (ItemPos* card = MyItemPoss[i].get())
            if (vb::GameObject* outline = card->SelectImg.get()) outline->SetActive(static_cast<int>(i) == selected);
}

}  // namespace Pellow
