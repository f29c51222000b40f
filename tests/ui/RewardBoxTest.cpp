/*
 * Tests a reward box against a real wallet and a three-item catalogue. Init takes a reward, a
 * claimed flag and a display mode and sets the icon, quantity and title from them; Claim pays the
 * reward, greys the icon and punches the box's scale. One box is set up again and again within a
 * test, so the cases also prove that Init clears what the previous reward left behind. Wallet
 * checks compare against a balance read just before, because the wallet keeps its coins from case
 * to case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "economy/EconomyService.h"
#include "economy/wallet/CurrencyService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/storage/StoredSettings.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/config/EconomyConfig.h"
#include "foundation/titledata/TitleDataService.h"
#include "hosted/GameBackend.h"
#include "online/backend/ProfileService.h"
#include "tests/support/EngineFixture.h"
#include "ui/rewards/RewardBox.h"

namespace Pellow::test {
namespace {

// A reward box with its three texts, over the wallet of a started game and a small catalogue: an
// emote, a stackable token and a badge that does not stack.
class RewardBoxTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::hosted::GameBackend::SetInstance(nullptr);
        // The services come first, then the wallet, then the economy with its config, and one step
        // runs over them all before the box is built.
        auto* services = vb::GameObject::Create("Services");
        services->AddComponent<TitleDataService>();
        services->AddComponent<ProfileService>()->Init();
        _wallet = vb::GameObject::Create("Wallet")->AddComponent<CurrencyService>();
        // The configs name icons with an `icon_` prefix, while the box's text reports the bare
        // name: `icon_star` is expected as `star` in the cases below.
        _emote.Icon = "icon_star";
        _emote.ItemType = CatalogItemType::InventoryItem;
        _emote.InventoryItemType = InventoryItemType::Emote;
        _token.Icon = "icon_key";
        _token.ItemType = CatalogItemType::InventoryItem;
        // The token is the one item marked stackable, and this flag alone separates it in kind
        // from the badge, whose amount stays hidden.
        _token.IsStackable = true;
        _badge.Icon = "icon_medal";
        _badge.ItemType = CatalogItemType::InventoryItem;
        _config.SCIcon = "icon_coin";
        _config.HCIcon = "icon_gem";
        // The catalogue holds pointers to the fixture's own members, so these must live as long as
        // the economy service uses the config.
        _config.CatalogInventoryItems = {{"wave", &_emote}, {"token", &_token}, {"badge", &_badge}};
        auto* economy = vb::GameObject::Create("Economy")->AddComponent<EconomyService>();
        economy->SetEconomyConfig(&_config);
        vb::Engine::Step();

        auto* root = vb::GameObject::Create("RewardBox");
        root->transform()->SetPosition({40, 60, 0});
        // Each text sits on its own child object, so the box can switch icon, quantity and title
        // on and off separately.
        auto text = [root](const char* name) {
            auto* child = vb::GameObject::Create(name);
            child->transform()->SetParent(root->transform(), false);
            return child->AddComponent<vb::Text>();
        };
        _icon = text("Icon");
        _quantity = text("Quantity");
        _title = text("Title");
        _box = root->AddComponent<RewardBox>();
        _box->SetParts(_icon, _quantity, _title);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        vb::StoredSettings::UseInMemory();
    }

    // A currency reward carries no catalogue ID; the flag tells the box to use the type and the
    // config's currency icon.
    static TitleDataReward Currency(CurrencyType type, int amount) {
        TitleDataReward r;
        r.IsCurrency = true;
        r.CurrencyType = type;
        r.Amount = amount;
        return r;
    }
    // The currency flag keeps its default here, and the box finds the icon and the stacking rule
    // through the ID.
    static TitleDataReward Item(const std::string& id, int amount) {
        TitleDataReward r;
        r.CatalogItemID = id;
        r.Amount = amount;
        return r;
    }
    // Reads the object's own switch, so a text can count as shown while the box above it is off.
    static bool Shown(vb::Component* c) { return c->gameObject()->activeSelf(); }

    CatalogItemConfig _emote, _token, _badge;
    EconomyConfig _config;
    CurrencyService* _wallet = nullptr;
    RewardBox* _box = nullptr;
    vb::Text *_icon = nullptr, *_quantity = nullptr, *_title = nullptr;
};

TEST_F(RewardBoxTest, EachRewardShowsItsIconAmountAndTitleBeforeAndAfterItsClaim) {
    struct Case {
        const char* name;
        TitleDataReward reward;
        RewardBox::Mode mode;
        std::string icon;
        bool quantityShown;
        std::string quantity;
        std::string titleBefore, titleAfter;  // empty: hidden
        // A difference, not a balance: the soft currency that the claim adds.
        int coinsAfter;
    };
    // Simple mode shows no title, before or after the claim, while Detailed ends on the claimed
    // text. The gems expect 0 because only soft currency is compared, and the three badges show no
    // number because they do not stack.
    const std::vector<Case> cases = {
        {"250 coins", Currency(CurrencyType::SC, 250), RewardBox::Mode::Simple, "coin", true, "250", "", "", 250},
        {"5 gems detailed", Currency(CurrencyType::HC, 5), RewardBox::Mode::Detailed, "gem", true, "5", "", vb::Localization::Get("claimed"), 0},
        {"an emote", Item("wave", 1), RewardBox::Mode::Detailed, "star", false, "", vb::Localization::Get("emote"), vb::Localization::Get("claimed"), 0},
        {"a stack of 3", Item("token", 3), RewardBox::Mode::Simple, "key", true, "3", "", "", 0},
        {"3 that do not stack", Item("badge", 3), RewardBox::Mode::Simple, "medal", false, "", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int coins = _wallet->SoftCurrency();
        // From the second case on the box arrives greyed from the last claim, so the full alpha
        // checked below shows that Init restores it.
        _box->Init(c.reward, false, c.mode);
        EXPECT_EQ(_icon->icon(), c.icon);
        EXPECT_TRUE(Shown(_icon));
        EXPECT_FLOAT_EQ(_icon->color().a, 1.0f);
        EXPECT_EQ(Shown(_quantity), c.quantityShown);
        // The text is compared only while shown; a hidden quantity may hold anything.
        if (c.quantityShown) {
            EXPECT_EQ(_quantity->text(), c.quantity);
        }
        EXPECT_EQ(Shown(_title), !c.titleBefore.empty());
        if (!c.titleBefore.empty()) {
            EXPECT_EQ(_title->text(), c.titleBefore);
        }

        _box->Claim();
        EXPECT_EQ(_wallet->SoftCurrency() - coins, c.coinsAfter);
        EXPECT_FALSE(Shown(_quantity));
        EXPECT_FLOAT_EQ(_icon->color().a, RewardBox::cClaimedAlpha);
        EXPECT_EQ(Shown(_title), !c.titleAfter.empty());
        if (!c.titleAfter.empty()) {
            EXPECT_EQ(_title->text(), c.titleAfter);
        }
    }
}

TEST_F(RewardBoxTest, AClaimedRewardOpensGreyedAndHiddenModeShowsOnlyTheFrame) {
    // Opened as claimed, the box takes the greyed look straight from Init, with no call to Claim.
    _box->Init(Currency(CurrencyType::SC, 70), true, RewardBox::Mode::Detailed);
    EXPECT_FALSE(Shown(_quantity));
    EXPECT_EQ(_title->text(), vb::Localization::Get("claimed"));
    EXPECT_FLOAT_EQ(_icon->color().a, RewardBox::cClaimedAlpha);

    // Hidden mode switches off the three texts but leaves the box's own object on, so its frame
    // keeps its place.
    _box->Init(Currency(CurrencyType::SC, 70), true, RewardBox::Mode::Hidden);
    EXPECT_FALSE(Shown(_icon));
    EXPECT_FALSE(Shown(_quantity));
    EXPECT_FALSE(Shown(_title));
    EXPECT_TRUE(Shown(_box));

    _box->Init(Currency(CurrencyType::SC, 70), false, RewardBox::Mode::Simple);  // shown again
    EXPECT_TRUE(Shown(_icon));
    EXPECT_EQ(_quantity->text(), "70");
}

TEST_F(RewardBoxTest, AnItemTheCatalogueDoesNotKnowHidesTheBoxAndItsClaimGrantsNothing) {
    vb::LogCapture log;
    // A valid reward goes in first, so the box is on and holds 10 coins. The unknown item must
    // then hide it, and the later claim must not pay those 10 left over.
    _box->Init(Currency(CurrencyType::SC, 10), false, RewardBox::Mode::Simple);
    _box->Init(Item("ghost", 1), false, RewardBox::Mode::Simple);
    EXPECT_TRUE(log.Contains("ERROR: Could not locate the item 'ghost', hiding the reward box"));
    EXPECT_FALSE(Shown(_box));
    const int coins = _wallet->SoftCurrency();
    _box->Claim();
    EXPECT_EQ(_wallet->SoftCurrency(), coins);
}

TEST_F(RewardBoxTest, AClaimPunchesTheBoxAndItSettlesBackToFullSize) {
    _box->Init(Currency(CurrencyType::SC, 1), false, RewardBox::Mode::Simple);
    _box->Claim();
    float furthest = 0;
    for (int i = 0; i < 10; ++i) {
        vb::Engine::Step(0.02f);
        // A punch can swing to both sides of full size, so the largest distance from 1 is kept
        // over the first 0.2 s, whatever its direction.
        furthest = std::max(furthest, std::abs(_box->transform()->localScale().x - 1.0f));
    }
    EXPECT_GT(furthest, 0.05f);
    // Another 0.6 s, by which the swing has to have died out completely and not merely become
    // small.
    for (int i = 0; i < 30; ++i) vb::Engine::Step(0.02f);
    EXPECT_NEAR(_box->transform()->localScale().x, 1.0f, 1e-4f);
}

// A box pays on its first claim only; a box shown as claimed, or one whose reward was paid with
// what produced it, pays nothing (the paid one plays its coins on the counter).
TEST_F(RewardBoxTest, AClaimPaysOnceWhateverCallsItAgain) {
    struct Case {
        const char* what;
        bool claimed, paid;
        // `claims` is how often Claim is called, `credited` the total those calls may add: two or
        // ten calls on a fresh box of 25 still add 25.
        int claims, credited;
    };
    for (const Case& c : {Case{"claimed twice", false, false, 2, 25}, Case{"claimed ten times", false, false, 10, 25},
                          Case{"opened as claimed", true, false, 1, 0}, Case{"paid before", false, true, 2, 0}}) {
        SCOPED_TRACE(c.what);
        // The balance and its stored value are both read, as a claim has to move them by the same
        // amount.
        const int coins = _wallet->SoftCurrency(), stored = _wallet->StoredSoftCurrency();
        _box->Init(Currency(CurrencyType::SC, 25), c.claimed, RewardBox::Mode::Simple);
        // Marked after Init, which sets the box up for a new reward; each pass relies on that to
        // start afresh from the claimed box before it.
        if (c.paid) _box->MarkPaid();
        for (int i = 0; i < c.claims; ++i) _box->Claim();
        EXPECT_EQ(_wallet->SoftCurrency() - coins, c.credited);
        EXPECT_EQ(_wallet->StoredSoftCurrency() - stored, c.credited);
        EXPECT_TRUE(_box->claimed());
    }
}

}  // namespace
}  // namespace Pellow::test
