/*
 * Loads the shop prefab under a canvas and checks it in two ways: its data on its own, then its
 * behaviour once opened. The first test gathers the problems reported by the shop, its panels and
 * their character cards into one list that must stay empty. The second starts afresh for each shop
 * version, opens the shop and works it through its own buttons, comparing prices, pages and
 * purchase buttons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "tests/economy/ShopFixture.h"

namespace Pellow::test {
namespace {

// The shop as shipped (data/prefabs/Shop.json) under an interface canvas.
class ShopDataTest : public ShopFixture {
protected:
    StoreManager* LoadShippedShop() {
        vb::GameObject* ui = vb::GameObject::Create("UI");
        ui->AddComponent<vb::RectTransform>();
        ui->AddComponent<vb::Canvas>();
        vb::GameObject* shop = vb::SceneFile::InstantiatePrefab("Shop", ui->transform());
        EXPECT_NE(shop, nullptr);
        // One step lets the new components start before a test uses them.
        vb::Engine::Step();
        // A failed load gives null, so callers have to check the result before using it.
        return shop ? shop->GetComponent<StoreManager>() : nullptr;
    }
};

TEST_F(ShopDataTest, TheShippedShopHasTwoLayoutsOfFourTabsAndNoDataProblems) {
    StoreManager* shop = LoadShippedShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(StoreManager::Instance(), shop);
    std::vector<std::string> problems;
    shop->CheckData(problems);
    ASSERT_EQ(shop->PanelStore.size(), 2u);
    for (auto& version : shop->PanelStore) {
        auto* panel = version->GetComponent<StorePanel>();
        ASSERT_NE(panel, nullptr);
        panel->CheckData(problems);
        EXPECT_EQ(panel->MyItemCharacters.size(), 6u);
        EXPECT_EQ(panel->MyItemBalls.size(), 6u);
        EXPECT_EQ(panel->MyItemPoss.size(), 6u);
        EXPECT_EQ(panel->MyItemItems.size(), 1u);
        EXPECT_TRUE(panel->ItemsBtn);
        EXPECT_TRUE(panel->PanelItem);
        for (auto& card : panel->MyItemCharacters) card->CheckData(problems);
    }
    // The message is only built when the check fails, and then the list has a first entry, so
    // front() is never called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Hidden until the maker's "UseStore" lets it show.
    EXPECT_FALSE(shop->ShopBtn->activeSelf());
    EXPECT_FALSE(shop->Camera_Shop->enabled());
}

TEST_F(ShopDataTest, TheShippedCardsTakeTheDefaultPricesInListOrder) {
    for (int version : {0, 1}) {
        SCOPED_TRACE("version " + std::to_string(version));
        Restart();
        // Set before the shop is loaded and opened; the value picks the panel, so version 1 must
        // show PanelStore[1].
        Values().ui_shop_version = version;
        StoreManager* shop = LoadShippedShop();
        ASSERT_NE(shop, nullptr);
        shop->Open();
        // Opening and binding the cards take some frames, and the prices are read only after that.
        vb::Engine::StepFrames(30);
        StorePanel* panel = shop->CurrentPanel();
        ASSERT_EQ(panel, shop->PanelStore[version]->GetComponent<StorePanel>());
        ASSERT_TRUE(panel->bound());
        EXPECT_EQ(Prices(shop->Cards(StoreTab::Characters)), (std::vector<int>{0, 4500, 9000, 15000, 12000, 12000}));
        EXPECT_EQ(Prices(shop->Cards(StoreTab::Balls)), (std::vector<int>{0, 1500, 3000, 3000, 6000, 6000}));
        EXPECT_EQ(Prices(shop->Cards(StoreTab::Poses)), (std::vector<int>{0, 1500, 3000, 3000, 6000, 6000}));
        EXPECT_EQ(Prices(shop->Cards(StoreTab::Items)), (std::vector<int>{0}));
        // A price of 0 counts as a price, so a free card must not be mistaken for one without any.
        EXPECT_TRUE(shop->Cards(StoreTab::Items)[0]->HasPrice());
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        // The panel's tab buttons switch pages; its close button closes.
        panel->_ballTabButton->onClick.Invoke();
        EXPECT_TRUE(panel->PanelBall->activeSelf());
        EXPECT_FALSE(panel->PanelCharacter->activeSelf());
        // A locked ball on offer: coins only while "UseShopRV" is off.
        shop->Cards(StoreTab::Balls)[2]->Select();
        // Index 2 is the third ball, priced 3000 in the list above, and the price text must agree.
        EXPECT_TRUE(Shown(shop->CoinsBallBtn));
        EXPECT_FALSE(Shown(shop->AdsBallBtn));
        EXPECT_EQ(shop->PriceBallTxt->text(), "3000");
        panel->_closeButton->onClick.Invoke();
        // Closing also takes time, so the panel gets 70 frames before it must be inactive.
        vb::Engine::StepFrames(70);
        EXPECT_FALSE(shop->IsOpen());
        EXPECT_FALSE(panel->gameObject()->activeSelf());
    }
}

}  // namespace
}  // namespace Pellow::test
