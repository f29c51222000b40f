#pragma once
#include <functional>
#include <string>
#include <vector>

#include "economy/shop/StoreTab.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "liveops/MonetizationService.h"
#include "liveops/Murrow_RC_Vars.h"

namespace vb {
class Button;
class Camera;
class GameObject;
class Image;
class Text;
}  // namespace vb

namespace Pellow {

class ItemBall;
class ItemCharecter;
class ItemItems;
class ItemPos;
class MainCameraController;
class PlayerController;
class StoreAnimation;
class StoreCard;
class StorePanel;

// The shop over the running level: the player previews characters, balls, flip poses and worn items on
// the figure in the level and unlocks them with coins or by watching rewarded adverts. One per scene
// (Instance). Its panel comes in layout versions (PanelStore, chosen by the remote "ui_shop_version");
// the version's StorePanel hands its widgets and cards over when it first starts. Every owned flag,
// advert count and selection lives in the stored settings; closing the shop puts the figure back to the
// stored selections.
class StoreManager : public vb::Component {
public:
    static StoreManager* Instance() { return _instance.get(); }

    void Awake() override;
    void OnDestroy() override;
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;

    // Opens the shop over the level (bound to ShopBtn).
    void Open();
    // Puts the figure back to the stored selections, plays the panel's "Close" and after `waitTime`
    // seconds (1 without one) hides the panel and brings the shop button back.
    void Close();
    void Close(float waitTime);
    bool IsOpen() const { return _open; }
    bool IsClosing() const { return _closing; }

    // Tabs: shows that tab's page and hides the others.
    void OpenCharacter();
    void OpenBall();
    void OpenPos();
    void OpenItems();

    // The tab's offer for a locked card: the coin button (when the card has a price) and, when
    // "UseShopRV" is on, the advert button; the price and "watched/needed" texts; the two press actions.
    void OpenBtn(int price, int currentAdsWatch, int adsWatch, std::function<void()> coins, std::function<void()> ads);
    void OpenBallBtn(int price, int currentAdsWatch, int adsWatch, std::function<void()> coins, std::function<void()> ads);
    void OpenPosBtn(int price, int currentAdsWatch, int adsWatch, std::function<void()> coins, std::function<void()> ads);
    void OpenItemBtn(int price, int currentAdsWatch, int adsWatch, std::function<void()> coins, std::function<void()> ads);
    void Offer(StoreTab tab, int price, int currentAdsWatch, int adsWatch, std::function<void()> coins,
               std::function<void()> ads);
    // Hides the tab's coin and advert buttons.
    void HideOffer(StoreTab tab);
    // The tab's advert counter text ("2/3").
    void SetAdsWatchText(StoreTab tab, int watched, int needed);

    // Previews on the figure (nothing is stored).
    void ChangeCharacther(int index);
    void ChangeBall(int index);
    void ChangeItems(int index);
    // A pose takes effect when the character is next equipped.
    void ChangePos(int index);

    // Prices every locked card from the remote lists (called when a panel version binds).
    void InitPrices();
    // Prices one tab's cards from a price list (the tab's remote text).
    void PriceTab(StoreTab tab, const std::string& prices);

    void Show();
    void Hide();

    // The maker's values in force (the monetisation service's; the defaults without one).
    // The maker's remote shop values.
    const Murrow_RC_Vars& Values() const;
    // The panel version in use: "ui_shop_version" when it names one, else version 0.
    int PanelVersion() const;
    StorePanel* CurrentPanel() const;
    // Whether a banner advert is on screen (the panel then opens with "OpenBanner").
    bool BannerShowing() const;
    // Asks the advertisement layer for a rewarded advert; `onComplete` only when one was shown.
    void ShowRewarded(std::function<void(bool)> onComplete);

    // The tab's cards, in display order.
    std::vector<StoreCard*> Cards(StoreTab tab) const;
    vb::Button* CoinsButton(StoreTab tab) const;
    vb::Button* AdsButton(StoreTab tab) const;
    vb::Text* PriceText(StoreTab tab) const;
    vb::Text* AdsWatchText(StoreTab tab) const;
    vb::GameObject* Page(StoreTab tab) const;
    ::Pellow::PlayerController* Player() const;
    ::Pellow::MainCameraController* CameraController() const;

    // ---- fields (set in data; the widget fields are handed over by the panel versions) ----
    // "MainCameraController" and "PlayerController" in data; found through the services when not set.
    vb::Ref<::Pellow::MainCameraController> _mainCameraController;
    vb::Ref<::Pellow::PlayerController> _playerController;
    vb::Ref<vb::GameObject> ShopBtn;
    std::vector<vb::Ref<vb::GameObject>> PanelStore;
    vb::Ref<vb::GameObject> PanelCharacter, PanelBall, PanelPos, PanelItem;
    vb::Ref<vb::Button> CoinsBtn, AdsBtn, CoinsBallBtn, AdsBallBtn, CoinsPosBtn, AdsPosBtn, CoinsItemBtn, AdsItemBtn;
    vb::Ref<vb::Text> PriceTxt, AdsWatchTxt, PriceBallTxt, AdsWatchBallTxt, PricePosTxt, AdsWatchPosTxt, PriceItemTxt,
        AdsWatchItemTxt;
    vb::Ref<vb::Button> ItemsBtn;
    std::vector<vb::Ref<ItemCharecter>> MyItemCharacters;
    std::vector<vb::Ref<ItemBall>> MyItemBalls;
    std::vector<vb::Ref<ItemPos>> MyItemPoss;
    std::vector<vb::Ref<ItemItems>> MyItemItems;
    // Index 0 the normal look, 1 the event look: the background holder takes the chosen image's picture
    // and colour.
    std::vector<vb::Ref<vb::Image>> background_images;
    vb::Ref<vb::GameObject> background_canvas;
    vb::Ref<vb::Camera> Camera_Shop, Main_camera;
    bool setPrices = false;

private:
    vb::Routine CloseRoutine(float waitTime);
    void ShowPage(StoreTab tab);
    vb::Image* BackgroundHolder() const;
    StoreAnimation* BackgroundAnimation() const;
    vb::GameObject* MainCamera();
    vb::Button* _ownShopButton = nullptr;
    // Where the shop camera sits from the figure, and the height it looks at.
    vb::Vector3 _shopCameraOffset{0, 2.2f, -5.5f};
    float _shopCameraLookHeight = 1.0f;

    bool _open = false;
    bool _closing = false;
    int _openVersion = -1;
    mutable vb::Ref<MonetizationService> _monetization;
    static inline vb::Ref<StoreManager> _instance;
};

}  // namespace Pellow
