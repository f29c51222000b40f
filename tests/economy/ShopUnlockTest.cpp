/*
 * Tests how cards become owned, by coins, by watched adverts or from the start, and what is
 * written to the stored settings. Each kind of card has its own keys: Item, Ball, Pos and Items
 * followed by a number for ownership, with separate keys for the selection and the advert count.
 * Tests either call Restart for empty settings or build a second shop on the same settings to
 * check that progress is kept. Adverts need AnswerRewarded; until it is called no network is set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/records/ClientEntityData.h"
#include "foundation/records/ReadOnlyEntityData.h"
#include "foundation/services/Service.h"
#include "tests/economy/SaveFolder.h"
#include "tests/economy/ShopFixture.h"

namespace Pellow::test {
namespace {

class ShopUnlockTest : public ShopFixture {
protected:
    // Rewarded adverts answered by a stand-in network: each request takes the next answer.
    void AnswerRewarded(std::vector<bool> answers) {
        _answers = std::move(answers);
        monetization->SetRewardedNetwork([this](std::function<void(bool)> done) {
            ++requests;
            // With no answers left the request is counted but done is never called, as with an
            // advert that never finishes.
            if (_answers.empty()) return;
            bool earned = _answers.front();
            // Removed before done runs, so a request made from inside the callback would take the
            // next answer. done is called before the request returns, so a press has its full
            // effect at once.
            _answers.erase(_answers.begin());
            done(earned);
        });
    }
    int requests = 0;

private:
    std::vector<bool> _answers;
};

TEST_F(ShopUnlockTest, TheFirstCharacterBallAndPoseAreAlwaysOwnedAndNoItemIs) {
    MakeShop();
    OpenShop();
    // The fallback of -1 keeps a missing key from passing for a stored value.
    for (const char* key : {"Item0", "Ball0", "Pos0"}) EXPECT_EQ(vb::StoredSettings::GetInt(key, -1), 1) << key;
    EXPECT_FALSE(vb::StoredSettings::HasKey("Items0"));
    Panel& p = panels[0];
    EXPECT_TRUE(p.characters[0]->Unlocked);
    EXPECT_TRUE(p.balls[0]->Unlocked);
    EXPECT_TRUE(p.poses[0]->Unlocked);
    EXPECT_FALSE(p.items[0]->Unlocked);
    EXPECT_FALSE(p.characters[1]->Unlocked);
    // The owned face shows on owned cards, the for-sale face on the others.
    vb::Transform* owned = p.balls[0]->transform()->Find("bottom");
    // owned is the whole bottom object: child 0 is the owned face and child 1 the for-sale face.
    EXPECT_TRUE(owned->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(owned->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(p.balls[0]->UnlockImg->activeSelf());
    EXPECT_TRUE(p.balls[1]->UnlockImg->activeSelf());
    // The character flag and the items flag are different keys.
    Restart();
    // The names differ by one letter: Items1 belongs to the items tab and Item1 to character 1,
    // which must stay locked here.
    vb::StoredSettings::SetInt("Items1", 1);
    MakeShop();
    OpenShop();
    EXPECT_FALSE(panels[0].characters[1]->Unlocked);
}

TEST_F(ShopUnlockTest, CoinsBuyACardWhenTheStoredBalanceCoversItsPrice) {
    struct Case {
        int coins;
        bool bought;
        int left;
    };
    // The card costs 1500. Exactly 1500 buys it and leaves 0, 1499 is one short and stays
    // untouched, and 4000 leaves 2500.
    for (Case c : {Case{1500, true, 0}, Case{1499, false, 1499}, Case{4000, true, 2500}}) {
        SCOPED_TRACE("coins " + std::to_string(c.coins));
        Restart();
        MakeShop();
        OpenShop();
        SetCoins(c.coins);
        manager->OpenBall();
        ItemBall* card = panels[0].balls[1];
        card->Select();
        ASSERT_TRUE(Shown(manager->CoinsBallBtn));
        EXPECT_EQ(manager->PriceBallTxt->text(), "1500");
        manager->CoinsBallBtn->onClick.Invoke();
        EXPECT_EQ(card->Unlocked, c.bought);
        EXPECT_EQ(wallet->StoredSoftCurrency(), c.left);
        EXPECT_EQ(wallet->SoftCurrency(), c.left);
        EXPECT_EQ(vb::StoredSettings::GetInt("Ball1", 0), c.bought ? 1 : 0);
        // A purchase also selects the card; a failed one stores no selection, so the fallback 0 is
        // read.
        EXPECT_EQ(vb::StoredSettings::GetInt("selectBall", 0), c.bought ? 1 : 0);
        // Too few coins: nothing changes, the offer stays up.
        EXPECT_EQ(Shown(manager->CoinsBallBtn), !c.bought);
        EXPECT_EQ(card->UnlockImg->activeSelf(), !c.bought);
        vb::Transform* bottom = card->transform()->Find("bottom");
        EXPECT_EQ(bottom->GetChild(0)->gameObject()->activeSelf(), c.bought);
    }
}

// The price and the card were two writes: a kill between them kept the coins spent and the card locked.
TEST_F(ShopUnlockTest, AKillWhileBuyingLeavesTheCoinsOrTheCardNeverNeither) {
    SaveFolder save("velbrook-shop");
    // Loads the profile again now that the save folder is in use, because SetUp loaded it before
    // that.
    ServiceLocator::Service<ProfileService>::Get()->Init();
    MakeShop();
    OpenShop();
    SetCoins(1500);
    SaveFolder::Files killed;
    bool taken = false;
    // Subscribed after SetCoins, so the first change seen is the purchase itself. The copy is made
    // inside that notification, and taken keeps later changes from replacing it.
    wallet->OnCurrencyChanged.Subscribe([&](CurrencyType, int, int) {
        if (taken) return;
        killed = save.Kill();
        taken = true;
    });
    manager->OpenBall();
    panels[0].balls[1]->Select();
    manager->CoinsBallBtn->onClick.Invoke();
    // The second press finds the card owned and must change nothing.
    manager->CoinsBallBtn->onClick.Invoke();
    ASSERT_TRUE(taken);
    EXPECT_EQ(wallet->StoredSoftCurrency(), 0) << "bought once";
    auto stored = [] {
        ReadOnlyEntityData record;
        EXPECT_TRUE(ReadOnlyEntityData::FromJson(vb::StoredSettings::GetString(ClientEntityData::cReadOnlyEntityDataKey), record));
        return std::pair<int, bool>(record.SoftCurrency, vb::StoredSettings::GetInt("Ball1", 0) == 1);
    };
    save.Restart();
    EXPECT_EQ(stored(), (std::pair<int, bool>(0, true))) << "after the purchase";
    save.Restart(killed);
    const auto [coins, owned] = stored();
    // Two states are accepted: card owned with 0 coins, or card locked with 1500. Coins gone with
    // the card locked fails, and so does a card that cost nothing.
    EXPECT_EQ(coins, owned ? 0 : 1500) << "killed as the coins went";
}

TEST_F(ShopUnlockTest, ThreeWatchedAdvertsOwnACardThatNeedsThree) {
    Values().UseShopRV = true;
    MakeShop();
    OpenShop();
    // Four presses take these in turn: the count goes to 1, stays at 1, then reaches 2 and 3, and
    // the third completed advert unlocks the card.
    AnswerRewarded({true, false, true, true});
    ItemCharecter* card = panels[0].characters[2];
    card->Select();
    ASSERT_TRUE(Shown(manager->AdsBtn));
    EXPECT_EQ(manager->AdsWatchTxt->text(), "0/3");
    std::vector<std::string> counters;
    for (int press = 0; press < 4; ++press) {
        manager->AdsBtn->onClick.Invoke();
        counters.push_back(manager->AdsWatchTxt->text());
        EXPECT_EQ(card->Unlocked, press == 3) << "press " << press;
    }
    // The second advert was not completed: the counter stayed.
    EXPECT_EQ(counters, (std::vector<std::string>{"1/3", "1/3", "2/3", "3/3"}));
    EXPECT_EQ(vb::StoredSettings::GetInt("characterAds2"), 3);
    EXPECT_EQ(vb::StoredSettings::GetInt("Item2"), 1);
    EXPECT_EQ(vb::StoredSettings::GetInt("selectCharacter"), 2);
    // Owned: both buttons are hidden, so a fourth advert is never offered.
    EXPECT_FALSE(Shown(manager->AdsBtn));
    EXPECT_FALSE(Shown(manager->CoinsBtn));
    card->Select();
    EXPECT_FALSE(Shown(manager->AdsBtn));
    EXPECT_EQ(requests, 4);
}

TEST_F(ShopUnlockTest, TheWatchedCountIsKeptAcrossOpenings) {
    Values().UseShopRV = true;
    MakeShop();
    OpenShop();
    AnswerRewarded({true});
    panels[0].poses[3]->Select();
    manager->AdsPosBtn->onClick.Invoke();
    // A new shop on the same stored settings (the next start of the level).
    vb::Destroy(manager->gameObject());
    // A frame passes so that the old shop is gone before the new one is built.
    vb::Engine::Step();
    MakeShop();
    OpenShop();
    panels[0].poses[3]->Select();
    EXPECT_EQ(manager->AdsWatchPosTxt->text(), "1/3");
}

TEST_F(ShopUnlockTest, WithoutAnAdvertNetworkTheAdvertFailsAndNothingChanges) {
    Values().UseShopRV = true;
    MakeShop();
    OpenShop();
    ItemBall* card = panels[0].balls[1];
    card->Select();
    manager->AdsBallBtn->onClick.Invoke();
    // Compares whole log lines, so the message must match exactly.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "failed to show rewarded"), lines.end());
    // The key is not created at all, not even with 0.
    EXPECT_FALSE(vb::StoredSettings::HasKey("BallAds1"));
    EXPECT_EQ(manager->AdsWatchBallTxt->text(), "0/3");
    EXPECT_FALSE(card->Unlocked);
}

TEST_F(ShopUnlockTest, TheAdvertButtonShowsOnlyWhenTheRemoteSwitchAllowsIt) {
    for (bool rv : {false, true}) {
        SCOPED_TRACE(rv ? "UseShopRV on" : "UseShopRV off");
        // Restart comes before the value is set, since SetUp creates a new monetisation service.
        Restart();
        Values().UseShopRV = rv;
        MakeShop();
        OpenShop();
        panels[0].characters[1]->Select();
        EXPECT_TRUE(Shown(manager->CoinsBtn));
        EXPECT_EQ(Shown(manager->AdsBtn), rv);
        // Selecting an owned card takes the offer down and stores the selection.
        panels[0].characters[0]->Select();
        EXPECT_FALSE(Shown(manager->CoinsBtn));
        EXPECT_FALSE(Shown(manager->AdsBtn));
        EXPECT_EQ(vb::StoredSettings::GetInt("selectCharacter", -1), 0);
    }
}

TEST_F(ShopUnlockTest, ThePoseOutlineFollowsTheStoredPoseByListPosition) {
    // Pose 2 is made both owned and selected before the shop is built, so the outline is already
    // on it after opening.
    vb::StoredSettings::SetInt("Pos2", 1);
    vb::StoredSettings::SetInt("selectPos", 2);
    MakeShop();
    OpenShop();
    auto outlined = [&] {
        std::vector<bool> out;
        for (ItemPos* card : panels[0].poses) out.push_back(card->SelectImg->activeSelf());
        return out;
    };
    EXPECT_EQ(outlined(), (std::vector<bool>{false, false, true, false, false, false}));
    // A locked pose moves the picture but not the outline.
    manager->OpenPos();
    panels[0].poses[4]->Select();
    EXPECT_EQ(outlined(), (std::vector<bool>{false, false, true, false, false, false}));
    EXPECT_TRUE(Shown(manager->CoinsPosBtn));
    // Choosing an owned pose stores it and the outline follows.
    panels[0].poses[0]->Select();
    EXPECT_EQ(vb::StoredSettings::GetInt("selectPos", -1), 0);
    EXPECT_EQ(outlined(), (std::vector<bool>{true, false, false, false, false, false}));
}

}  // namespace
}  // namespace Pellow::test
