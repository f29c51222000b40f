#include <memory>

#include "economy/wallet/CurrencyService.h"
#include "foundation/records/ClientEntityData.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/titledata/TitleDataService.h"
#include "online/backend/ProfileService.h"
#include "tests/economy/SaveFolder.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/screens/LevelCompleteViewModel.h"

namespace Pellow::test {
namespace {

// The level-complete screen over a wallet whose record lives in a real settings.db.
class LevelCompleteKillTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        save = std::make_unique<SaveFolder>("velbrook-level-kill");
        vb::GameObject* services = vb::GameObject::Create("Services");
        services->AddComponent<TitleDataService>();
        profile = services->AddComponent<ProfileService>();
        profile->Init();
        wallet = services->AddComponent<CurrencyService>();
        vb::Engine::Step();
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        save.reset();
    }
    int StoredCoins() {
        profile->Init();
        return profile->ClientPlayerInfo()->ClientEntityData().ReadOnlyData()->SoftCurrency;
    }

    std::unique_ptr<SaveFolder> save;
    ProfileService* profile = nullptr;
    CurrencyService* wallet = nullptr;
};

// The medals used to be paid one by one as the bar passed them: a kill after the first ("Awarded
// 50 SC") kept 50 of 300 coins, and the best flips stored first made the replay pay none of the rest.
TEST_F(LevelCompleteKillTest, AKillAfterTheFirstMedalsCoinsFindsTheWholePayoutStoredOrNone) {
    MakeLevel(1, 2, 3, LevelAward::Bronze);
    flips = 3;
    maker.record().Reward_Prices = "50+100+150";
    SaveFolder::Files killed;
    bool taken = false;
    wallet->OnCurrencyChanged.Subscribe([&](CurrencyType, int, int) {
        if (taken) return;
        killed = save->Kill();
        taken = true;
    });
    auto* screen = LoadScreen<LevelCompleteViewModel>("LevelCompleteScreen");
    ASSERT_NE(screen, nullptr);
    screen->Show();
    Seconds(0.75f);
    ASSERT_TRUE(taken);
    EXPECT_EQ(wallet->SoftCurrency(), 300) << "the whole payout before the bar has moved";
    Seconds(2.0f);
    EXPECT_TRUE(screen->FillEnded());
    EXPECT_EQ(Awards(), (std::vector<int>{50, 100, 150}));
    EXPECT_EQ(wallet->SoftCurrency(), 300) << "the fill pays nothing more";
    EXPECT_EQ(wallet->Unshown(CurrencyType::SC), 0) << "the fill showed every medal";
    const int whole = StoredCoins();
    save->Restart(killed);
    const int afterKill = StoredCoins();
    EXPECT_TRUE(afterKill == 0 || afterKill == 300) << afterKill;
    EXPECT_EQ(whole, 300);
}

}  // namespace
}  // namespace Pellow::test
