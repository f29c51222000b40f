#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "economy/shop/StorePriceList.h"
#include "tests/economy/ShopFixture.h"

namespace Pellow::test {
namespace {

// ---- the price lists as they come from the remote configuration ----

TEST(StorePriceListTest, EntriesAreReadAsThirtyTwoBitPricesOrNone) {
    struct Case {
        const char* entry;
        std::optional<int> price;
        const char* problem;
    };
    const Case cases[] = {
        {"4500", 4500, ""},
        {"0", 0, ""},
        {" 300 ", 300, ""},
        {"2147483647", 2147483647, ""},
        {"-0", 0, ""},
        {"", std::nullopt, "is empty"},
        {"  ", std::nullopt, "is empty"},
        {"abc", std::nullopt, "is not a whole number"},
        {"12x", std::nullopt, "is not a whole number"},
        {"1 000", std::nullopt, "is not a whole number"},
        {"4.5", std::nullopt, "is not a whole number"},
        {"-", std::nullopt, "is not a whole number"},
        {"2147483648", std::nullopt, "is beyond 32 bits"},
        {"99999999999999999999", std::nullopt, "is beyond 32 bits"},
        {"-300", std::nullopt, "is negative"},
        {"-2147483648", std::nullopt, "is negative"},
        {"-99999999999", std::nullopt, "is beyond 32 bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("entry \"") + c.entry + "\"");
        std::string problem;
        EXPECT_EQ(StorePriceList::Parse(c.entry, &problem), c.price);
        EXPECT_EQ(problem, c.problem);
    }
}

TEST(StorePriceListTest, SplitsOnPlusKeepingEmptyEntries) {
    EXPECT_EQ(StorePriceList("4500+9000+15000").entries(), (std::vector<std::string>{"4500", "9000", "15000"}));
    EXPECT_EQ(StorePriceList("0").entries(), (std::vector<std::string>{"0"}));
    EXPECT_EQ(StorePriceList("").entries(), (std::vector<std::string>{""}));
    EXPECT_EQ(StorePriceList("1++2+").entries(), (std::vector<std::string>{"1", "", "2", ""}));
    std::string problem;
    EXPECT_EQ(StorePriceList("1+2").PriceAt(2, &problem), std::nullopt);
    EXPECT_EQ(problem, "is missing");
}

// ---- prices on the cards ----

class ShopPricesTest : public ShopFixture {};

TEST_F(ShopPricesTest, DefaultPricesGoToTheLockedCardsInListOrderAndMoveOnAfterAPurchase) {
    MakeShop();
    OpenShop();
    Panel& p = panels[0];
    ASSERT_TRUE(p.panel->bound());
    EXPECT_TRUE(manager->setPrices);
    EXPECT_EQ(Prices(p.characters), (std::vector<int>{0, 4500, 9000, 15000, 12000, 12000}));
    EXPECT_EQ(Prices(p.balls), (std::vector<int>{0, 1500, 3000, 3000, 6000, 6000}));
    EXPECT_EQ(Prices(p.poses), (std::vector<int>{0, 1500, 3000, 3000, 6000, 6000}));
    EXPECT_EQ(Prices(p.items), (std::vector<int>{0 /* priced 0, still locked */}));
    EXPECT_FALSE(p.items[0]->Unlocked);
    EXPECT_TRUE(p.items[0]->HasPrice());
    EXPECT_EQ(p.characters[1]->price_txt->text(), "4500");
    EXPECT_EQ(p.characters[0]->price_txt->text(), "Bought");
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    // Card 1 bought: at the next start the remaining cards take the list from its start.
    SetCoins(4500);
    p.characters[1]->Select();
    manager->CoinsBtn->onClick.Invoke();
    EXPECT_TRUE(p.characters[1]->Unlocked);
    EXPECT_EQ(vb::StoredSettings::GetInt("Item1"), 1);
    vb::Destroy(manager->gameObject());
    vb::Engine::Step();
    MakeShop();
    OpenShop();
    EXPECT_EQ(Prices(panels[0].characters), (std::vector<int>{0, 0, 4500, 9000, 15000, 12000}));
}

TEST_F(ShopPricesTest, PricesFollowTheListNotTheCardsIndex) {
    // Cards laid out as Index 0, 4, 2, 5, 1, 3 with 2 owned: the locked ones in list order take the
    // entries in order.
    vb::StoredSettings::SetInt("Item2", 1);
    MakeShop({}, 1, {0, 4, 2, 5, 1, 3});
    OpenShop();
    EXPECT_EQ(Prices(panels[0].characters), (std::vector<int>{0, 4500, 0, 9000, 15000, 12000}));
}

// Remote lists that are short or hold entries that are no price: the card of each bad entry is left
// without a price (and without a coin button), with a warning naming tab and position, and the cards
// after it are priced from the entries after it.
TEST_F(ShopPricesTest, BadPriceListsLeaveOnlyTheirCardsUnpriced) {
    struct Case {
        const char* name;
        const char* prices;
        std::vector<int> expected;  // five locked character cards after the owned card 0
        std::vector<int> unpricedPositions;
    };
    const std::vector<Case> cases = {
        {"short", "4500+9000", {0, 4500, 9000, -1, -1, -1}, {3, 4, 5}},
        {"empty entries", "4500++9000+", {0, 4500, -1, 9000, -1, -1}, {2, 4, 5}},
        {"text", "4500+abc+9000+x1+12000", {0, 4500, -1, 9000, -1, 12000}, {2, 4}},
        {"beyond 32 bits", "4500+2147483648+2147483647+9000+99999999999", {0, 4500, -1, 2147483647, 9000, -1}, {2, 5}},
        {"negative", "4500+-300+9000+12000+-1", {0, 4500, -1, 9000, 12000, -1}, {2, 5}},
        {"empty text", "", {0, -1, -1, -1, -1, -1}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Values().Character_Prizes = c.prices;
        MakeShop();
        OpenShop();
        EXPECT_EQ(Prices(panels[0].characters), c.expected);
        EXPECT_EQ(WarningsContaining("Shop: characters card at position"), static_cast<int>(c.unpricedPositions.size()));
        for (int position : c.unpricedPositions)
            EXPECT_EQ(WarningsContaining("characters card at position " + std::to_string(position) + " has no price"), 1)
                << "position " << position;
        // Pricing went on to the other tabs.
        EXPECT_EQ(Prices(panels[0].balls), (std::vector<int>{0, 1500, 3000, 3000, 6000, 6000}));

        // An unpriced card is offered for adverts only; a press on the coin button cannot reach it.
        Values().UseShopRV = true;
        SetCoins(1000000);
        StoreCard* unpriced = panels[0].characters[static_cast<size_t>(c.unpricedPositions.front())];
        unpriced->Select();
        EXPECT_FALSE(Shown(manager->CoinsBtn));
        EXPECT_TRUE(Shown(manager->AdsBtn));
        EXPECT_EQ(manager->PriceTxt->text(), "");
        unpriced->BuyCoins();
        EXPECT_FALSE(unpriced->Unlocked);
        EXPECT_EQ(wallet->StoredSoftCurrency(), 1000000);
    }
}

TEST_F(ShopPricesTest, TheDefaultItemPriceCoversOneLockedItemAndWarnsForTheRest) {
    Tabs tabs;
    tabs.items = 3;
    MakeShop(tabs);
    OpenShop();
    EXPECT_EQ(Prices(panels[0].items), (std::vector<int>{0, -1, -1}));
    EXPECT_TRUE(panels[0].items[0]->HasPrice());
    EXPECT_EQ(WarningsContaining("Shop: items card at position 1 has no price: entry 1 of \"0\" is missing"), 1);
    EXPECT_EQ(WarningsContaining("Shop: items card at position 2 has no price"), 1);
}

TEST_F(ShopPricesTest, AnEmptyItemsTabIsNotPriced) {
    Tabs tabs;
    tabs.items = 0;
    Values().Item_Prices = "junk";
    MakeShop(tabs);
    OpenShop();
    EXPECT_TRUE(warnings.empty());
}

// The remote layout version picks the panel; one the build does not have opens version 0.
TEST_F(ShopPricesTest, PanelVersionsOutOfRangeOpenTheFirst) {
    struct Case {
        int version;
        int opened;
        bool warned;
    };
    for (Case c : {Case{0, 0, false}, Case{1, 1, false}, Case{-1, 0, true}, Case{2, 0, true}, Case{1000000, 0, true}}) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        Restart();
        Values().ui_shop_version = c.version;
        MakeShop({}, 2);
        OpenShop();
        for (int v = 0; v < 2; ++v) {
            EXPECT_EQ(panels[v].object->activeSelf(), v == c.opened);
            EXPECT_EQ(panels[v].panel->bound(), v == c.opened);
        }
        EXPECT_EQ(manager->CurrentPanel(), panels[c.opened].panel);
        EXPECT_EQ(WarningsContaining("Shop: panel version " + std::to_string(c.version) + " does not exist (2 versions); using version 0"),
                  c.warned ? 1 : 0);
        EXPECT_EQ(Prices(panels[c.opened].characters), (std::vector<int>{0, 4500, 9000, 15000, 12000, 12000}));
    }
}

TEST_F(ShopPricesTest, ALaterVersionBindsAndPricesAgain) {
    MakeShop({}, 2);
    OpenShop();
    manager->Close(0);
    vb::Engine::StepFrames(3);
    ASSERT_FALSE(manager->IsOpen());
    Values().ui_shop_version = 1;
    Values().Character_Prizes = "1+2+3+4+5";
    OpenShop();
    EXPECT_TRUE(panels[1].panel->bound());
    EXPECT_EQ(Prices(panels[1].characters), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // The manager now works with the second version's widgets.
    EXPECT_EQ(manager->CoinsBtn.get(), panels[1].panel->CoinsBtn.get());
}

}  // namespace
}  // namespace Pellow::test
