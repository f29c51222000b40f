/*
 * Builds a complete shop out of game objects in code, so that tests can open it, pick cards and
 * read back what it shows. SetUp starts the engine and the services, MakeShop then puts the
 * manager and its panels together, and OpenShop opens the shop and steps a frame. Remote values
 * and coins go in through Values and SetCoins, before the action that should read them. The raw
 * pointers kept here refer to engine objects, so use them only between SetUp and TearDown; the log
 * is copied into plain vectors on the fixture.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/liveops/MakerRecordForTests.h"
#include "economy/shop/ItemBall.h"
#include "economy/shop/ItemCharecter.h"
#include "economy/shop/ItemItems.h"
#include "economy/shop/ItemPos.h"
#include "economy/shop/StoreManager.h"
#include "economy/shop/StorePanel.h"
#include "economy/wallet/CurrencyService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/storage/StoredSettings.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/titledata/TitleDataService.h"
#include "hosted/GameBackend.h"
#include "liveops/MonetizationService.h"
#include "liveops/VarsManager.h"
#include "online/backend/ProfileService.h"
#include "tests/support/EngineFixture.h"
#include "ui/screens/SettingsViewModel.h"
#include "ui/shop/StoreAnimation.h"

namespace Pellow::test {

// How many cards each tab of a test shop holds, and the adverts each card needs.
struct ShopTabs {
    int characters = 6, balls = 6, poses = 6, items = 1;
    // Copied to VideoWatch on each card of all four tabs, so a test that needs cards to differ
    // must change them after MakeShop.
    int videoWatch = 3;
};

// A shop put together in code: the wallet on a loaded profile, the monetisation service with the
// maker's values the test sets, and a store manager with panel versions whose tabs hold the cards the
// test asks for (each with a lock, a price label and the owned and for-sale faces). Warnings are
// collected.
class ShopFixture : public vb::test::EngineFixture {
protected:
    using Tabs = ShopTabs;
    // One built panel version as a test sees it. The card lists hold the same pointers, in the
    // same order, as the panel's own lists, so characters[3] is the fourth card built, with Index
    // 3 unless other indices were passed in.
    struct Panel {
        vb::GameObject* object = nullptr;
        StorePanel* panel = nullptr;
        StoreAnimation* animation = nullptr;
        std::vector<ItemCharecter*> characters;
        std::vector<ItemBall*> balls;
        std::vector<ItemPos*> poses;
        std::vector<ItemItems*> items;
    };

    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::Localization::Load(std::string(VB_SOURCE_DATA_DIR) + "/localization");
        // The backend instance and the IsOpen flag are static and outlive a test, so both get a
        // known value here instead of what the last test left.
        vb::hosted::GameBackend::SetInstance(nullptr);
        SettingsViewModel::IsOpen = false;
        // Registered before the services exist, so that what they log while starting is caught
        // too. A warning lands in both lists, and entries of other levels only in lines.
        _listener = vb::Log::AddListener([this](const vb::LogEntry& e) {
            if (e.level == vb::LogLevel::Warning) warnings.push_back(std::string(e.text));
            lines.push_back(std::string(e.text));
        });
        vb::GameObject* services = vb::GameObject::Create("Services");
        services->AddComponent<TitleDataService>();
        services->AddComponent<ProfileService>()->Init();
        wallet = vb::GameObject::Create("Wallet")->AddComponent<CurrencyService>();
        monetization = vb::GameObject::Create("Monetization")->AddComponent<MonetizationService>();
        // Comes before the step, so that the maker's record is made by the time the services run a
        // frame.
        maker.Make();
        vb::Engine::Step();
    }
    void TearDown() override {
        // The listener writes to this fixture through a captured pointer, so it goes first:
        // nothing logged during the rest of the teardown reaches the lists.
        vb::Log::RemoveListener(_listener);
        SettingsViewModel::IsOpen = false;
        maker.Restore();
        EngineFixture::TearDown();
        vb::StoredSettings::UseInMemory();
    }

    // A fresh start of the engine and the services, for the next case of a table.
    void Restart() {
        // Both calls are virtual, so a derived fixture's own SetUp runs again too. The lists are
        // cleared in between, while no listener is registered, so the new case starts with only
        // its own log. manager, shopButton and backgroundAnimation keep their old pointers until
        // MakeShop is called again.
        TearDown();
        warnings.clear();
        lines.clear();
        panels.clear();
        SetUp();
    }

    // Returned by reference: a test assigns a field and then makes or opens the shop, with no
    // separate step to apply the change.
    Murrow_RC_Vars& Values() { return maker.record(); }
    // Passes both currencies in one refresh, with "HC" at zero, so that only the "SC" amount
    // differs between calls.
    void SetCoins(int coins) { wallet->Refresh({{"SC", coins}, {"HC", 0}}); }

    static vb::GameObject* Child(vb::GameObject* parent, const std::string& name, bool active = true) {
        vb::GameObject* o = vb::GameObject::Create(name);
        o->transform()->SetParent(parent->transform(), false);
        o->AddComponent<vb::RectTransform>();
        o->SetActive(active);
        return o;
    }
    // Buttons start hidden, so a test that finds one showing knows the shop's code turned it on.
    // MakePanel makes one exception, for ItemsBtn.
    static vb::Button* AddButton(vb::GameObject* parent, const std::string& name) {
        return Child(parent, name, false)->AddComponent<vb::Button>();
    }
    static vb::Text* AddText(vb::GameObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<vb::Text>();
    }

    template <class Card>
    Card* AddCard(vb::GameObject* page, int index, int videoWatch) {
        vb::GameObject* o = Child(page, "Card" + std::to_string(index));
        o->AddComponent<vb::Button>();
        auto* card = o->AddComponent<Card>();
        card->Index = index;
        card->VideoWatch = videoWatch;
        card->UnlockImg = Child(o, "Lock");
        card->price_txt = AddText(o, "Price");
        vb::GameObject* bottom = Child(o, "bottom");
        // A card starts with the look of one for sale: lock and ForSale face showing, Owned
        // hidden. The owned look can then only come from the shop's own code.
        Child(bottom, "Owned", false);
        Child(bottom, "ForSale");
        // The constexpr test drops this statement for the other card types, so they need no
        // SelectImg member for the template to compile.
        if constexpr (std::is_same_v<Card, ItemPos>) card->SelectImg = Child(o, "Outline", false);
        return card;
    }

    // A panel version under the shop: its pages, the eight buttons and texts, and its cards (the
    // cards' Index follows `indices` when given, else list order).
    Panel MakePanel(vb::GameObject* shopRoot, const Tabs& tabs, const std::vector<int>& characterIndices = {}) {
        Panel p;
        // Hidden until the manager opens it. Of the four pages below only the characters page is
        // active, which makes it the starting tab.
        p.object = Child(shopRoot, "Panel", false);
        p.animation = p.object->AddComponent<StoreAnimation>();
        p.panel = p.object->AddComponent<StorePanel>();
        StorePanel& s = *p.panel;
        s.PanelCharacter = Child(p.object, "Characters");
        s.PanelBall = Child(p.object, "Balls", false);
        s.PanelPos = Child(p.object, "Poses", false);
        s.PanelItem = Child(p.object, "Items", false);
        s.CoinsBtn = AddButton(p.object, "Coins");
        s.AdsBtn = AddButton(p.object, "Ads");
        s.CoinsBallBtn = AddButton(p.object, "CoinsBall");
        s.AdsBallBtn = AddButton(p.object, "AdsBall");
        s.CoinsPosBtn = AddButton(p.object, "CoinsPos");
        s.AdsPosBtn = AddButton(p.object, "AdsPos");
        s.CoinsItemBtn = AddButton(p.object, "CoinsItem");
        s.AdsItemBtn = AddButton(p.object, "AdsItem");
        s.ItemsBtn = AddButton(p.object, "ItemsTab");
        // Undoes the hidden start from AddButton, so that a test can see binding take this button
        // down.
        s.ItemsBtn->gameObject()->SetActive(true);
        s.PriceTxt = AddText(p.object, "PriceTxt");
        s.AdsWatchTxt = AddText(p.object, "AdsWatchTxt");
        s.PriceBallTxt = AddText(p.object, "PriceBallTxt");
        s.AdsWatchBallTxt = AddText(p.object, "AdsWatchBallTxt");
        s.PricePosTxt = AddText(p.object, "PricePosTxt");
        s.AdsWatchPosTxt = AddText(p.object, "AdsWatchPosTxt");
        s.PriceItemTxt = AddText(p.object, "PriceItemTxt");
        s.AdsWatchItemTxt = AddText(p.object, "AdsWatchItemTxt");
        for (int i = 0; i < tabs.characters; ++i) {
            // A list shorter than the tab falls back to the position for the rest: six cards with
            // {2, 0} get 2, 0, 2, 3, 4, 5, so Index 2 appears twice. Pass one entry per card when
            // indices must be unique; entries past the card count are ignored.
            int index = i < static_cast<int>(characterIndices.size()) ? characterIndices[i] : i;
            p.characters.push_back(AddCard<ItemCharecter>(s.PanelCharacter.get(), index, tabs.videoWatch));
            s.MyItemCharacters.push_back(p.characters.back());
        }
        for (int i = 0; i < tabs.balls; ++i) {
            p.balls.push_back(AddCard<ItemBall>(s.PanelBall.get(), i, tabs.videoWatch));
            s.MyItemBalls.push_back(p.balls.back());
        }
        for (int i = 0; i < tabs.poses; ++i) {
            p.poses.push_back(AddCard<ItemPos>(s.PanelPos.get(), i, tabs.videoWatch));
            s.MyItemPoss.push_back(p.poses.back());
        }
        for (int i = 0; i < tabs.items; ++i) {
            p.items.push_back(AddCard<ItemItems>(s.PanelItem.get(), i, tabs.videoWatch));
            s.MyItemItems.push_back(p.items.back());
        }
        for (const char* clip : {"Open", "OpenBanner", "Close"}) {
            StoreAnimation::Clip c;
            c.name = clip;
            c.length = 0.25f;
            p.animation->AddClip(c);
        }
        return p;
    }

    // The store manager with `versions` panel versions, each with the same tabs; the shop's button is
    // showing.
    StoreManager* MakeShop(const Tabs& tabs = Tabs(), int versions = 1, const std::vector<int>& characterIndices = {}) {
        vb::GameObject* root = vb::GameObject::Create("Shop");
        root->AddComponent<vb::RectTransform>();
        // The root stays inactive while the tree is built and goes active only after the manager
        // has its button, backgrounds and panels. Activating it earlier would expose a half-wired
        // shop to the engine.
        root->SetActive(false);
        shopButton = Child(root, "ShopButton");
        shopButton->AddComponent<vb::Button>();
        vb::GameObject* background = Child(root, "Background", false);
        // The picture's holder is the first image slot of the maker's reference holder.
        background->AddComponent<VarsManager>()->img1 = background->AddComponent<vb::Image>();
        vb::GameObject* scale = Child(background, "Scale");
        backgroundAnimation = scale->AddComponent<StoreAnimation>();
        for (const char* clip : {"ui_scale_to_1", "ui_scale_to_0"}) {
            StoreAnimation::Clip c;
            c.name = clip;
            backgroundAnimation->AddClip(c);
        }
        // The two pictures differ only in colour, so comparing colours tells which was used. Their
        // order in background_images matters: 0 is the normal look and 1 the event look.
        auto* normal = Child(root, "Normal", false)->AddComponent<vb::Image>();
        normal->SetColor({0, 0, 1, 1});
        auto* event = Child(root, "Event", false)->AddComponent<vb::Image>();
        event->SetColor({1, 0.5f, 0, 1});
        manager = root->AddComponent<StoreManager>();
        manager->ShopBtn = shopButton;
        manager->background_canvas = background;
        manager->background_images = {normal, event};
        panels.clear();
        for (int v = 0; v < versions; ++v) {
            // Take references to entries only after MakeShop returns, since push_back may move
            // them. PanelStore is filled in the same order, so panels[v] and PanelStore[v] are the
            // same version.
            panels.push_back(MakePanel(root, tabs, characterIndices));
            panels.back().panel->_storeManager = manager;
            manager->PanelStore.push_back(panels.back().object);
        }
        root->SetActive(true);
        vb::Engine::Step();
        return manager;
    }

    // Opens the shop and lets the panel bind.
    void OpenShop() {
        manager->Open();
        vb::Engine::Step();
    }
    // The prices of a tab's cards in list order; -1 for a card without a price, 0 for an owned one
    // shown as owned (its lock hidden).
    template <class Card>
    static std::vector<int> Prices(const std::vector<Card*>& cards) {
        std::vector<int> out;
        // Unlocked is tested first, so an owned card reads 0 even if it still has a price. An
        // owned card, one priced 500 and one without a price give {0, 500, -1}.
        for (Card* c : cards) out.push_back(c->Unlocked ? 0 : c->HasPrice() ? c->Price : -1);
        return out;
    }
    // Reads the button's own flag, not its parents', so a button on a hidden panel can still count
    // as shown. A null button counts as not shown.
    static bool Shown(vb::Button* b) { return b && b->gameObject()->activeSelf(); }

    int WarningsContaining(const std::string& text) const {
        int n = 0;
        // Counts a warning once however often the text occurs in it; an empty text matches them
        // all.
        for (const std::string& w : warnings)
            if (w.find(text) != std::string::npos) ++n;
        return n;
    }

    CurrencyService* wallet = nullptr;
    MonetizationService* monetization = nullptr;
    MakerRecordForTests maker;
    // Null until MakeShop sets it, together with the shop button and the background animation
    // below.
    StoreManager* manager = nullptr;
    vb::GameObject* shopButton = nullptr;
    StoreAnimation* backgroundAnimation = nullptr;
    std::vector<Panel> panels;
    std::vector<std::string> warnings;
    std::vector<std::string> lines;

private:
    int _listener = 0;
};

}  // namespace Pellow::test
