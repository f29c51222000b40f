#include <memory>
#include <string>

#include "tests/economy/SaveFolder.h"
#include "tests/ui/PinataScreenFixture.h"

namespace Pellow::test {
namespace {

// The paper pinata (100 coins and 5 gems) opened over a real settings.db; a restart loads the
// player's records and inventory again from the same folder.
class PinataMoneyTest : public PinataScreenFixture {
protected:
    void SetUp() override {
        PinataScreenFixture::SetUp();
        save = std::make_unique<SaveFolder>("velbrook-pinata");
        Reload();
    }
    void TearDown() override {
        save.reset();
        PinataScreenFixture::TearDown();
    }
    // The player's records and inventory read afresh from the stored settings, as a start does.
    void Reload() {
        profile->Init();
        Inventory().LoadDataFromStorage();
        vb::Destroy(wallet->gameObject());
        vb::Engine::Step();
        wallet = vb::GameObject::Create("Wallet")->AddComponent<CurrencyService>();
        vb::Engine::Step();
    }
    void Open() {
        InventoryItem* item = Inventory().ContainersInventory().Get("pinata_paper");
        ASSERT_NE(item, nullptr);
        economy->PinataManager().UnlockPinata(*item);
        vb::Engine::StepFrames(2);
    }
    // The paper pinata as the backend's list holds it, stored as a start stores that list.
    void OwnPaper() {
        vb::hosted::ItemInstance paper;
        paper.ItemId = "pinata_paper";
        paper.ItemInstanceId = "paper-1";
        paper.RemainingUses = 1;
        Inventory().ProcessRawData({paper});
        Inventory().SaveLocally();
    }
    int StoredSoft() { return profile->ClientPlayerInfo()->ClientEntityData().ReadOnlyData()->SoftCurrency; }
    int StoredHard() { return profile->ClientPlayerInfo()->ClientEntityData().ReadOnlyData()->HardCurrency; }
    bool OwnsPaper() { return Inventory().ContainersInventory().Owns("pinata_paper"); }

    std::unique_ptr<SaveFolder> save;
};

// The spend used to live in memory only: after a restart the pinata was owned again and paid again.
TEST_F(PinataMoneyTest, ASpentPinataStaysSpentAndPaidAfterARestart) {
    OwnPaper();
    Open();
    TapUntilBurst();
    Seconds(2.0f);
    PressClaim();
    Seconds(1.0f);
    save->Restart();
    Reload();
    EXPECT_FALSE(OwnsPaper());
    EXPECT_EQ(StoredSoft(), 100);
    EXPECT_EQ(StoredHard(), 5);
    EXPECT_EQ(wallet->SoftCurrency(), 100);
}

// A kill at any moment of the opening leaves the pinata owned and nothing paid, or spent and all
// of it paid; the screen's close in the middle of the claim loses nothing either.
TEST_F(PinataMoneyTest, AKillOrACloseAtAnyMomentLeavesThePinataOwnedOrAllOfItPaid) {
    enum class When { OnFirstPayment, AfterTheBurst, ClosedMidClaim };
    for (When when : {When::OnFirstPayment, When::AfterTheBurst, When::ClosedMidClaim}) {
        SCOPED_TRACE(static_cast<int>(when));
        TearDown();
        vb::Engine::Reset();
        SetUp();
        OwnPaper();
        SaveFolder::Files killed;
        bool taken = false;
        wallet->OnCurrencyChanged.Subscribe([&](CurrencyType, int, int) {
            if (taken || when != When::OnFirstPayment) return;
            killed = save->Kill();
            taken = true;
        });
        Open();
        TapUntilBurst();
        Seconds(2.0f);
        if (when == When::AfterTheBurst) killed = save->Kill();
        if (when == When::ClosedMidClaim) {
            PressClaim();
            vb::Engine::Step();
            screen->CloseButton()->onClick.Invoke();
            Seconds(1.0f);
            EXPECT_EQ(wallet->Unshown(CurrencyType::SC) + wallet->Unshown(CurrencyType::HC), 0)
                << "closed, the counters stand at what was paid";
            killed = save->Kill();
        }
        save->Restart(killed);
        Reload();
        const bool owned = OwnsPaper();
        EXPECT_EQ(StoredSoft(), owned ? 0 : 100);
        EXPECT_EQ(StoredHard(), owned ? 0 : 5);
        EXPECT_FALSE(owned && when != When::OnFirstPayment) << "the spend is stored before the pinata shows";
    }
}

TEST_F(PinataMoneyTest, ASecondOpeningOfTheOnePinataOpensNothing) {
    OwnPaper();
    InventoryItem item = *Inventory().ContainersInventory().Get("pinata_paper");
    economy->PinataManager().UnlockPinata(item);
    economy->PinataManager().UnlockPinata(item);
    vb::Engine::StepFrames(2);
    economy->PinataManager().UnlockPinata(item);
    vb::Engine::StepFrames(2);
    EXPECT_EQ(wallet->SoftCurrency(), 100);
    EXPECT_EQ(wallet->HardCurrency(), 5);
    save->Restart();
    Reload();
    EXPECT_EQ(StoredSoft(), 100);
    EXPECT_FALSE(OwnsPaper());
}

// The upgrade spends the paper pinata and grants the golden one in one write, and the backend hears
// of both spends, so that its list cannot bring a spent pinata back.
TEST_F(PinataMoneyTest, AnUpgradeIsStoredAndTheBackendToldOfEverySpend) {
    Grant("pinata_paper");
    backend.GrantItem("pinata_paper", "Pinata");
    Inventory().SaveLocally();
    bool upgraded = false;
    Inventory().UpgradeContainer("pinata_paper", [&](const std::string& to) { upgraded = to == "pinata_golden"; }, nullptr);
    EXPECT_TRUE(upgraded);
    save->Restart();
    Reload();
    EXPECT_FALSE(OwnsPaper());
    EXPECT_TRUE(Inventory().ContainersInventory().Owns("pinata_golden"));
    EXPECT_EQ(backend.Count("UpgradeContainer"), 1);
    backend.GrantItem("pinata_golden", "Pinata");
    InventoryItem* golden = Inventory().ContainersInventory().Get("pinata_golden");
    ASSERT_NE(golden, nullptr);
    economy->PinataManager().UnlockPinata(*golden);
    vb::Engine::StepFrames(2);
    EXPECT_EQ(backend.Count("UnlockContainerItem"), 1);
    EXPECT_EQ(backend.CountOwned("pinata_golden"), 0);
}

}  // namespace
}  // namespace Pellow::test
