/*
 * Runs the shop: swaps cameras and panels on opening and closing, routes each tab's purchase offer
 * to that tab's buttons, and hands prices from the remote configuration to the cards. Cards call
 * in with their price and two callbacks, which Offer wires to the coin and advert buttons of their
 * tab; previews go on to the player and are undone when the shop closes. Opening fixes the panel
 * version, and closing runs as a routine that clears the shared open state only at its end.
 * Widgets for the four tabs are looked up by the tab's numeric value.
 */
#include "economy/shop/StoreManager.h"

#include "liveops/AdsController.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/Murrow_RC_Vars.h"

#include "character/Character.h"
#include "character/HumanoidOutfit.h"
#include "economy/shop/ItemBall.h"
#include "economy/shop/ItemCharecter.h"
#include "economy/shop/ItemItems.h"
#include "economy/shop/ItemPos.h"
#include "economy/shop/StoreCard.h"
#include "economy/shop/StorePanel.h"
#include "economy/shop/StorePriceList.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/PlayerController.h"
#include "kit/monetisation/BLMediationManager.h"
#include "liveops/VarsManager.h"
#include "rendering/cameras/MainCameraController.h"
#include "ui/screens/SettingsViewModel.h"
#include "ui/shop/StoreAnimation.h"

namespace Pellow {

VB_COMPONENT(StoreManager);

using ServiceLocator::Service;

namespace {

// Turns a tab's list of derived cards into base pointers so that pricing can treat all tabs alike.
// Unset references stay in the result as null, which keeps each card at its original position;
// callers have to test every entry.
template <class T>
std::vector<StoreCard*> AsCards(const std::vector<vb::Ref<T>>& cards) {
    std::vector<StoreCard*> out;
    for (const auto& c : cards) out.push_back(c.get());
    return out;
}

}  // namespace

// The strings are the data names and need not equal the members: _mainCameraController goes under
// "MainCameraController". Renaming a member is harmless here, while changing a string changes the
// name the data is looked up by.
void StoreManager::Serialize(vb::FieldIO& io) {
    io("MainCameraController", _mainCameraController);
    io("PlayerController", _playerController);
    io("ShopBtn", ShopBtn);
    io("PanelStore", PanelStore);
    io("PanelCharacter", PanelCharacter);
    io("PanelBall", PanelBall);
    io("PanelPos", PanelPos);
    io("PanelItem", PanelItem);
    io("CoinsBtn", CoinsBtn);
    io("AdsBtn", AdsBtn);
    io("CoinsBallBtn", CoinsBallBtn);
    io("AdsBallBtn", AdsBallBtn);
    io("CoinsPosBtn", CoinsPosBtn);
    io("AdsPosBtn", AdsPosBtn);
    io("CoinsItemBtn", CoinsItemBtn);
    io("AdsItemBtn", AdsItemBtn);
    io("PriceTxt", PriceTxt);
    io("AdsWatchTxt", AdsWatchTxt);
    io("PriceBallTxt", PriceBallTxt);
    io("AdsWatchBallTxt", AdsWatchBallTxt);
    io("PricePosTxt", PricePosTxt);
    io("AdsWatchPosTxt", AdsWatchPosTxt);
    io("PriceItemTxt", PriceItemTxt);
    io("AdsWatchItemTxt", AdsWatchItemTxt);
    io("ItemsBtn", ItemsBtn);
    io("MyItemCharacters", MyItemCharacters);
    io("MyItemBalls", MyItemBalls);
    io("MyItemPoss", MyItemPoss);
    io("MyItemItems", MyItemItems);
    io("background_images", background_images);
    io("background_canvas", background_canvas);
    io("Camera_Shop", Camera_Shop);
    io("Main_camera", Main_camera);
    io("_shopCameraOffset", _shopCameraOffset);
    io("_shopCameraLookHeight", _shopCameraLookHeight);
}

// Reports setup problems and repairs nothing. The panel check asks for a StorePanel component as
// well as a set reference, because CurrentPanel finds the open panel through that component.
void StoreManager::CheckData(std::vector<std::string>& problems) const {
    if (!ShopBtn) problems.push_back("field 'ShopBtn': no shop button set");
    if (PanelStore.empty()) problems.push_back("field 'PanelStore': no panel version");
    for (size_t i = 0; i < PanelStore.size(); ++i)
        if (!PanelStore[i] || !PanelStore[i]->GetComponent<StorePanel>())
            problems.push_back("field 'PanelStore[" + std::to_string(i) + "]': not a panel with a StorePanel");
    if (background_images.size() != 2)
        problems.push_back("field 'background_images': " + std::to_string(background_images.size()) +
                           " images, the normal and the event look make 2");
    if (!background_canvas) problems.push_back("field 'background_canvas': no background canvas set");
}

// The listener tests _open, which stays true until CloseRoutine has finished, so a press during
// the closing animation does nothing.
void StoreManager::Awake() {
    _instance = this;
    if (vb::GameObject* button = ShopBtn.get())
        if (auto* b = button->GetComponent<vb::Button>())
            b->onClick.AddListener([this] {
                if (!_open) Open();
            });
}

// The instance is cleared only if it is still this one; a manager that awoke later has already
// taken the slot and must keep it. The open flag belongs to SettingsViewModel and outlives this
// object, so a shop destroyed while open has to reset it here.
void StoreManager::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
    if (_open) SettingsViewModel::IsOpen = false;
}

// ---- services and values ----

const Murrow_RC_Vars& StoreManager::Values() const {
    // Looked up on first use and kept, although the method is const. ShowRewarded calls Values for
    // this side effect alone.
    if (!_monetization) _monetization = Service<MonetizationService>::Get();
    MP_MurrowObject* hub = MP_MurrowObject::instance();
    if (hub && hub->rc_config()) return *hub->rc_config();
    // Without the maker's hub: the maker's first-start shop values.
    static const Murrow_RC_Vars* defaults = [] {
        auto* v = new Murrow_RC_Vars();  // kept for the process
        v->Character_Prizes = "4500+9000+15000+12000+12000";
        v->Ball_Prices = "1500+3000+3000+6000+6000";
        v->Pos_Prices = "1500+3000+3000+6000+6000";
        v->Item_Prices = "0";
        v->ui_shop_version = 0;
        return v;
    }();
    return *defaults;
}

::Pellow::PlayerController* StoreManager::Player() const {
    if (_playerController) return _playerController.get();
    return Service<::Pellow::PlayerController>::Get();
}

::Pellow::MainCameraController* StoreManager::CameraController() const {
    if (_mainCameraController) return _mainCameraController.get();
    if (auto* game = Service<GameController>::Get())
        if (auto* camera = game->CameraController()) return camera;
    return vb::GameObject::FindObjectOfType<::Pellow::MainCameraController>();
}

bool StoreManager::BannerShowing() const {
    Values();
    // HasInstance comes first so that Instance is reached only when a mediation manager exists;
    // without one the shop opens as if no banner were showing.
    return Brightloop::BLMediationManager::HasInstance() &&
           Brightloop::BLMediationManager::Instance()->IsAdShowing(Brightloop::BLAdType::Banner);
}

// The callback is moved into one provider at most, the monetization service before the adverts
// controller. With neither present it is dropped without being called and only the log line
// remains.
void StoreManager::ShowRewarded(std::function<void(bool)> onComplete) {
    Values();
    if (_monetization)
        _monetization->ShowRewarded(std::move(onComplete));
    else if (auto* ads = AdsController::Instance())
        ads->ShowRewarded(std::move(onComplete));
    else
        vb::Log::Info("failed to show rewarded");
}

// Gives -1 only when there are no panels at all. With two panels, a remote value of 1 is used as
// it is, while 2 or -1 logs the warning and gives 0.
int StoreManager::PanelVersion() const {
    if (PanelStore.empty()) return -1;
    int version = Values().ui_shop_version;
    if (version >= 0 && static_cast<size_t>(version) < PanelStore.size() && PanelStore[version]) return version;
    // The value comes from the remote configuration: one the build does not have falls back to the
    // first layout.
    vb::Log::Warning("Shop: panel version " + std::to_string(version) + " does not exist (" +
                     std::to_string(PanelStore.size()) + " versions); using version 0");
    return 0;
}

StorePanel* StoreManager::CurrentPanel() const {
    // While the shop is open the version chosen by Open is used, not the current remote value.
    // Otherwise a configuration change in between would make closing act on a different panel from
    // the one on screen.
    int version = _openVersion >= 0 ? _openVersion : PanelVersion();
    if (version < 0 || static_cast<size_t>(version) >= PanelStore.size() || !PanelStore[version]) return nullptr;
    return PanelStore[version]->GetComponent<StorePanel>();
}

// ---- widgets by tab ----

std::vector<StoreCard*> StoreManager::Cards(StoreTab tab) const {
    switch (tab) {
        case StoreTab::Characters: return AsCards(MyItemCharacters);
        case StoreTab::Balls: return AsCards(MyItemBalls);
        case StoreTab::Poses: return AsCards(MyItemPoss);
        case StoreTab::Items: return AsCards(MyItemItems);
    }
    // Reached only for a value outside the four tabs; the caller then sees a tab without cards.
    return {};
}

vb::Button* StoreManager::CoinsButton(StoreTab tab) const {
    // Indexed by the tab's numeric value, so the order here must match the order of StoreTab, as
    // in the four lookups below. A tab added to the enum without an entry in each array would read
    // past its end. The arrays hold addresses, which avoids copying the references.
    const vb::Ref<vb::Button>* b[] = {&CoinsBtn, &CoinsBallBtn, &CoinsPosBtn, &CoinsItemBtn};
    return b[static_cast<int>(tab)]->get();
}

vb::Button* StoreManager::AdsButton(StoreTab tab) const {
    const vb::Ref<vb::Button>* b[] = {&AdsBtn, &AdsBallBtn, &AdsPosBtn, &AdsItemBtn};
    return b[static_cast<int>(tab)]->get();
}

vb::Text* StoreManager::PriceText(StoreTab tab) const {
    const vb::Ref<vb::Text>* t[] = {&PriceTxt, &PriceBallTxt, &PricePosTxt, &PriceItemTxt};
    return t[static_cast<int>(tab)]->get();
}

vb::Text* StoreManager::AdsWatchText(StoreTab tab) const {
    const vb::Ref<vb::Text>* t[] = {&AdsWatchTxt, &AdsWatchBallTxt, &AdsWatchPosTxt, &AdsWatchItemTxt};
    return t[static_cast<int>(tab)]->get();
}

vb::GameObject* StoreManager::Page(StoreTab tab) const {
    const vb::Ref<vb::GameObject>* p[] = {&PanelCharacter, &PanelBall, &PanelPos, &PanelItem};
    return p[static_cast<int>(tab)]->get();
}

vb::Image* StoreManager::BackgroundHolder() const {
    vb::GameObject* canvas = background_canvas.get();
    VarsManager* holder = canvas ? canvas->GetComponent<VarsManager>() : nullptr;
    return holder ? holder->img1.get() : nullptr;
}

// The animation is expected on the canvas's first child, so putting another child in front of it
// leaves the background without its scaling.
StoreAnimation* StoreManager::BackgroundAnimation() const {
    vb::GameObject* canvas = background_canvas.get();
    if (!canvas || canvas->childCount() == 0) return nullptr;
    return canvas->child(0)->GetComponent<StoreAnimation>();
}

// Remembers the main camera the first time it is needed. The shop camera is refused even if it is
// the current main one, since closing would then switch it back on as the camera to return to.
vb::GameObject* StoreManager::MainCamera() {
    if (!Main_camera)
        if (vb::Camera* main = vb::Camera::main(); main && main != Camera_Shop.get()) Main_camera = main;
    return Main_camera ? Main_camera->gameObject() : nullptr;
}

// ---- opening and closing ----

void StoreManager::Open() {
    const auto& values = Values();
    if (values.halloween_event == 0 && ItemsBtn) ItemsBtn->gameObject()->SetActive(false);
    // Only the value 1 selects the event look. The items button above goes by 0 instead, so a
    // value of 2 would keep the button and show the normal background.
    size_t look = values.halloween_event == 1 ? 1 : 0;
    // With a missing holder or image the background keeps whatever picture it had; opening goes on
    // regardless.
    if (vb::Image* holder = BackgroundHolder(); holder && look < background_images.size() && background_images[look]) {
        holder->SetSprite(background_images[look]->sprite());
        holder->SetColor(background_images[look]->color());
    }
    SettingsViewModel::IsOpen = true;
    if (ShopBtn) ShopBtn->SetActive(false);
    HideOffer(StoreTab::Characters);
    HideOffer(StoreTab::Balls);
    HideOffer(StoreTab::Poses);

    ::Pellow::PlayerController* player = Player();
    Character* figure = player ? player->Character() : nullptr;
    if (::Pellow::MainCameraController* camera = CameraController()) {
        camera->Set_Shop_Camera(true);
        if (figure) camera->SetTargetPositions(figure->transform()->position());
    }
    if (background_canvas) {
        background_canvas->SetActive(true);
        if (StoreAnimation* scale = BackgroundAnimation()) scale->Play("ui_scale_to_1");
    }
    if (values.shop_player_cam == 1 && Camera_Shop) {
        // Called for its side effect of filling Main_camera, which is disabled below and enabled
        // again by CloseRoutine. The result is not needed.
        MainCamera();
        if (figure) {
            vb::Vector3 at = figure->transform()->position();
            Camera_Shop->transform()->SetPosition(at + _shopCameraOffset);
            // Aims above the figure's origin: for a figure at (2, 0, 5) and a look height of 1.5,
            // the camera turns to (2, 1.5, 5).
            Camera_Shop->transform()->LookAt(at + vb::Vector3{0, _shopCameraLookHeight, 0});
        }
        Camera_Shop->SetEnabled(true);
        if (Main_camera) Main_camera->SetEnabled(false);
    }
    // The version is stored and the shop marked open before the early return, so even a shop
    // without panels can be closed, which brings back the shop button and the camera.
    _openVersion = PanelVersion();
    _open = true;
    if (_openVersion < 0) return;
    vb::GameObject* panel = PanelStore[_openVersion].get();
    panel->SetActive(true);
    if (auto* animation = panel->GetComponent<StoreAnimation>()) animation->Play(BannerShowing() ? "OpenBanner" : "Open");
}

void StoreManager::Close() { Close(1.0f); }

// Ignored when the shop is not open or is already closing, so repeated presses start one routine
// only. The version without an argument waits one second.
void StoreManager::Close(float waitTime) {
    if (!_open || _closing) return;
    _closing = true;
    vb::StartRoutine(this, CloseRoutine(waitTime));
}

vb::Routine StoreManager::CloseRoutine(float waitTime) {
    vb::Ref<::Pellow::PlayerController> player = Player();
    if (player) {
        // Previews are undone before anything visible closes. The character reset is awaited, so
        // the panel and the shop camera stay in place until it has finished; the outfit is reset
        // first, on the figure that is still wearing the previewed item.
        player->ResetBallSelection();
        if (Character* figure = player->Character())
            if (HumanoidOutfit* outfit = figure->Rig()) outfit->Reset_items();
        co_await player->ResetCharacterSelection();
    }
    StorePanel* panel = CurrentPanel();
    if (panel)
        if (auto* animation = panel->GetComponent<StoreAnimation>()) animation->Play("Close");
    if (::Pellow::MainCameraController* camera = CameraController()) camera->Set_Shop_Camera(false);
    if (StoreAnimation* scale = BackgroundAnimation()) scale->Play("ui_scale_to_0");
    if (Values().shop_player_cam == 1 && Camera_Shop) {
        Camera_Shop->SetEnabled(false);
        if (Main_camera) Main_camera->SetEnabled(true);
    }
    // Leaves the closing animations time to play. Deactivating the panel straight away would cut
    // them off, so a shorter waitTime shortens what the player sees.
    co_await vb::WaitForSeconds(waitTime);
    if (panel) panel->gameObject()->SetActive(false);
    HideOffer(StoreTab::Characters);
    HideOffer(StoreTab::Balls);
    HideOffer(StoreTab::Poses);
    if (ShopBtn) ShopBtn->SetActive(true);
    SettingsViewModel::IsOpen = false;
    // State is released last. Until here _open keeps the shop button's listener from opening again
    // and _closing turns away further Close calls; resetting the version makes CurrentPanel
    // consult the configuration again.
    _open = false;
    _closing = false;
    _openVersion = -1;
}

void StoreManager::Show() {
    vb::Log::Error("Show");
    if (!ShopBtn) return;
    ShopBtn->SetActive(true);
    // The remote StoreBtn switch has the last word: when it is off, the button ends up hidden even
    // though Show was called.
    if (!Values().StoreBtn) ShopBtn->SetActive(false);
}

void StoreManager::Hide() {
    vb::Log::Error("Hide");
    if (ShopBtn) ShopBtn->SetActive(false);
}

// ---- tabs and offers ----

void StoreManager::ShowPage(StoreTab shown) {
    // Showing and hiding happen in the same pass, so at most one page is active afterwards,
    // whichever was active before. Pages that are not set are skipped.
    for (StoreTab tab : {StoreTab::Characters, StoreTab::Balls, StoreTab::Poses, StoreTab::Items})
        if (vb::GameObject* page = Page(tab)) page->SetActive(tab == shown);
}

void StoreManager::OpenCharacter() { ShowPage(StoreTab::Characters); }
void StoreManager::OpenBall() { ShowPage(StoreTab::Balls); }
void StoreManager::OpenPos() { ShowPage(StoreTab::Poses); }
void StoreManager::OpenItems() { ShowPage(StoreTab::Items); }

void StoreManager::OpenBtn(int price, int currentAdsWatch, int adsWatch, std::function<void()> coins,
                           std::function<void()> ads) {
    Offer(StoreTab::Characters, price, currentAdsWatch, adsWatch, std::move(coins), std::move(ads));
}
void StoreManager::OpenBallBtn(int price, int currentAdsWatch, int adsWatch, std::function<void()> coins,
                               std::function<void()> ads) {
    Offer(StoreTab::Balls, price, currentAdsWatch, adsWatch, std::move(coins), std::move(ads));
}
void StoreManager::OpenPosBtn(int price, int currentAdsWatch, int adsWatch, std::function<void()> coins,
                              std::function<void()> ads) {
    Offer(StoreTab::Poses, price, currentAdsWatch, adsWatch, std::move(coins), std::move(ads));
}
void StoreManager::OpenItemBtn(int price, int currentAdsWatch, int adsWatch, std::function<void()> coins,
                               std::function<void()> ads) {
    Offer(StoreTab::Items, price, currentAdsWatch, adsWatch, std::move(coins), std::move(ads));
}

// Shared by the four tab-specific entry points. A tab has a single pair of buttons for all its
// cards, so each call overwrites the texts and actions left by the card offered before.
void StoreManager::Offer(StoreTab tab, int price, int currentAdsWatch, int adsWatch, std::function<void()> coins,
                         std::function<void()> ads) {
    vb::Button* coinButton = CoinsButton(tab);
    vb::Button* adsButton = AdsButton(tab);
    // A card the remote list gave no price (-1) is offered for adverts only.
    if (coinButton) coinButton->gameObject()->SetActive(price >= 0);
    // The advert button depends on the remote switch alone, not on the price. A card priced -1
    // while UseShopRV is off therefore shows neither button.
    if (adsButton) adsButton->gameObject()->SetActive(Values().UseShopRV);
    if (vb::Text* text = PriceText(tab)) text->SetText(price >= 0 ? std::to_string(price) : "");
    SetAdsWatchText(tab, currentAdsWatch, adsWatch);
    if (coinButton) {
        // Earlier listeners must go first; otherwise one press would also run the purchase of
        // every card offered before on this tab. An empty callback leaves the button without an
        // action.
        coinButton->onClick.RemoveAllListeners();
        if (coins) coinButton->onClick.AddListener(std::move(coins));
    }
    if (adsButton) {
        adsButton->onClick.RemoveAllListeners();
        if (ads) adsButton->onClick.AddListener(std::move(ads));
    }
}

void StoreManager::HideOffer(StoreTab tab) {
    if (vb::Button* b = CoinsButton(tab)) b->gameObject()->SetActive(false);
    if (vb::Button* b = AdsButton(tab)) b->gameObject()->SetActive(false);
}

// Shows progress as watched over needed: 1 advert out of 3 reads "1/3".
void StoreManager::SetAdsWatchText(StoreTab tab, int watched, int needed) {
    if (vb::Text* text = AdsWatchText(tab)) text->SetText(std::to_string(watched) + "/" + std::to_string(needed));
}

// ---- previews ----

void StoreManager::ChangeCharacther(int index) {
    if (auto* player = Player()) player->ChangeCharacther(index);
}

void StoreManager::ChangeBall(int index) {
    if (auto* player = Player()) player->ChangeBall(index);
}

// Works only when player, figure and outfit all exist; if one is absent the preview is silently
// skipped.
void StoreManager::ChangeItems(int index) {
    if (auto* player = Player())
        if (Character* figure = player->Character())
            if (HumanoidOutfit* outfit = figure->Rig()) outfit->Select_Item(index);
}

void StoreManager::ChangePos(int) {}

// ---- prices ----

void StoreManager::InitPrices() {
    setPrices = true;
    const auto& values = Values();
    vb::Log::Info("Character prices: " + values.Character_Prizes);
    PriceTab(StoreTab::Characters, values.Character_Prizes);
    PriceTab(StoreTab::Balls, values.Ball_Prices);
    PriceTab(StoreTab::Poses, values.Pos_Prices);
    if (!values.StoreBtn && ShopBtn) ShopBtn->SetActive(false);
    if (!MyItemItems.empty()) PriceTab(StoreTab::Items, values.Item_Prices);
}

// Hands the list's entries to the locked cards in order. Owned and unset cards use up no entry:
// with cards 0 and 2 owned, card 1 takes entry 0 and card 3 takes entry 1.
void StoreManager::PriceTab(StoreTab tab, const std::string& prices) {
    StorePriceList list(prices);
    size_t cursor = 0;
    std::vector<StoreCard*> cards = Cards(tab);
    for (size_t position = 0; position < cards.size(); ++position) {
        StoreCard* card = cards[position];
        if (!card) continue;
        // The owned state first, whichever of card and panel started first.
        card->RestoreOwnedState();
        if (card->Unlocked) {
            // Applies the owned look again through the virtual method, so a card class with its
            // own version, such as ItemCharecter, also updates its label.
            card->UnlockItem();
            continue;
        }
        std::string problem;
        // The cursor advances before the entry is checked, so a bad entry is spent on this card
        // and does not shift to the next one. The entry number is kept for the warning, where it
        // can differ from the card's position.
        size_t entry = cursor++;
        if (std::optional<int> price = list.PriceAt(entry, &problem)) {
            card->SetPrice(*price);
            continue;
        }
        // The lists come from the remote configuration: a card without a good entry is left without a
        // price (adverts can still unlock it) and the next card takes the next entry.
        card->ClearPrice();
        vb::Log::Warning(std::string("Shop: ") + StoreTabName(tab) + " card at position " + std::to_string(position) +
                         " has no price: entry " + std::to_string(entry) + " of \"" + prices + "\" " + problem +
                         "; it cannot be bought with coins");
    }
}

}  // namespace Pellow
