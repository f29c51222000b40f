/*
 * These tests drive the wallet and check that its balances agree with the player's record. A
 * typical test puts a record into the stored settings, starts the game on it, then awards, spends
 * or refreshes. It compares up to three views of the same money: the balance the wallet reports,
 * the record the profile holds in memory, and the record parsed again from the stored settings.
 * The record has to be stored before the start, because the wallet takes its opening balance from
 * there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "economy/wallet/CurrencyService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/records/ClientEntityData.h"
#include "foundation/records/ReadOnlyEntityData.h"
#include "foundation/services/Service.h"
#include "foundation/titledata/TitleDataService.h"
#include "hosted/GameBackend.h"
#include "online/backend/ProfileService.h"
#include "tests/support/EngineFixture.h"
#include "ui/currency/CurrencyUI.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;

// A start of the game as far as the wallet sees it: the title data, the player's profile loaded from
// the stored settings, then the wallet.
class CurrencyServiceTest : public vb::test::EngineFixture {
protected:
    // The settings and the backend are process-wide, so both are replaced before a test can start
    // the game. With no backend instance set, balances come from the stored settings alone.
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::hosted::GameBackend::SetInstance(nullptr);
    }
    // The engine goes down first, while the settings its objects used are still in place. The
    // settings then move back to memory before the folder is deleted, so they no longer refer to a
    // file inside it.
    void TearDown() override {
        EngineFixture::TearDown();
        vb::StoredSettings::UseInMemory();
        if (!_saveDir.empty()) std::filesystem::remove_all(_saveDir);
    }

    // Writes a whole record with every other field at its default, so it replaces whatever was
    // stored rather than amending it. Call it before StartGame; a wallet that is already running
    // does not look here.
    static void StoreSoftCurrency(int amount) {
        ReadOnlyEntityData record;
        record.SoftCurrency = amount;
        vb::StoredSettings::SetString(ClientEntityData::cReadOnlyEntityDataKey, record.ToJson());
    }
    // What a fresh start would read back from the stored settings.
    static ReadOnlyEntityData StoredRecord() {
        ReadOnlyEntityData record;
        // A failed parse is reported without stopping the test, and the caller then compares
        // whatever the record holds.
        EXPECT_TRUE(ReadOnlyEntityData::FromJson(
            vb::StoredSettings::GetString(ClientEntityData::cReadOnlyEntityDataKey), record));
        return record;
    }

    // Title data and the initialised profile must exist before the wallet is created, and the
    // single step gives the wallet its start-up frame. The returned wallet and _profile belong to
    // this start: after Engine::Reset both are stale until StartGame is called again.
    CurrencyService* StartGame() {
        auto* services = vb::GameObject::Create("Services");
        services->AddComponent<TitleDataService>();
        _profile = services->AddComponent<ProfileService>();
        _profile->Init();
        auto* wallet = vb::GameObject::Create("Wallet")->AddComponent<CurrencyService>();
        vb::Engine::Step();
        return wallet;
    }
    // The live record in memory, valid only after StartGame since _profile is dereferenced
    // unchecked. It is looked up on each call, so no test holds on to a reference.
    ReadOnlyEntityData& Record() { return *_profile->ClientPlayerInfo()->ClientEntityData().ReadOnlyData(); }

    // Stays empty unless a test opens a settings file on disk. Once set, TearDown deletes that
    // folder and everything in it.
    std::filesystem::path _saveDir;
    ProfileService* _profile = nullptr;
};

// One raised event as a value, so a test can compare a whole sequence, order included. For a
// refused spend the change field carries the price that was asked.
struct Change {
    CurrencyType type;
    int balance;
    int change;
    bool operator==(const Change&) const = default;
};

TEST_F(CurrencyServiceTest, FirstStartHoldsNothingAndIsTheRegisteredWallet) {
    auto* wallet = StartGame();
    EXPECT_EQ(Service<CurrencyService>::Get(), wallet);
    EXPECT_TRUE(wallet->Loaded());
    EXPECT_EQ(wallet->SoftCurrency(), 0);
    EXPECT_EQ(wallet->HardCurrency(), 0);
    EXPECT_EQ(StoredRecord().SoftCurrency, 0);
    // The registration must be gone at once, without another frame, or the locator would hand out
    // a destroyed wallet.
    vb::DestroyImmediate(wallet->gameObject());
    EXPECT_EQ(Service<CurrencyService>::Get(), nullptr);
}

TEST_F(CurrencyServiceTest, SoftAwardMovesWalletAndStoredRecordTogetherAndRaisesEvents) {
    StoreSoftCurrency(500);
    auto* wallet = StartGame();
    ASSERT_EQ(wallet->SoftCurrency(), 500);
    std::vector<Change> changes;
    wallet->OnCurrencyChanged.Subscribe([&](CurrencyType t, int b, int c) { changes.push_back({t, b, c}); });
    // Counting begins after the start, so a save made while starting up does not enter the totals.
    int saves = 0;
    _profile->ClientPlayerInfo()->ClientEntityData().OnClientEntityDataSaved.Subscribe([&] { ++saves; });

    wallet->AwardCurrency(CurrencyType::SC, 10, {100, 200, 0});
    EXPECT_EQ(wallet->SoftCurrency(), 510);
    EXPECT_EQ(Record().SoftCurrency, 510);
    EXPECT_EQ(StoredRecord().SoftCurrency, 510);
    EXPECT_EQ(saves, 1);

    // A zero award still saves, so the record's stamp moves.
    wallet->AwardCurrency(CurrencyType::SC, 0);
    EXPECT_EQ(saves, 2);
    // The zero award raises its event too, with the balance unchanged at 510 and a change of 0.
    EXPECT_EQ(changes, (std::vector<Change>{{CurrencyType::SC, 510, 10}, {CurrencyType::SC, 510, 0}}));
}

TEST_F(CurrencyServiceTest, SpendIsPaidWhenCoveredAndRefusedWhenShort) {
    StoreSoftCurrency(510);
    auto* wallet = StartGame();
    // The stored record was seeded with soft currency only, so the hard balance of 4 is awarded
    // through the wallet.
    wallet->AwardCurrency(CurrencyType::HC, 4);
    std::vector<Change> refused;
    // The event passes price before balance, while Change keeps balance before change, hence the
    // swapped order.
    wallet->OnSpendRefused.Subscribe([&](CurrencyType t, int price, int b) { refused.push_back({t, b, price}); });

    struct Case {
        CurrencyType type;
        int price;
        bool paid;
        int softAfter, hardAfter;
    };
    // The cases share one wallet and each starts from the balances the last one left, so their
    // order matters. 510 pays 300 and leaves 210, which is short for a second 300 but pays exactly
    // 210. A price of -50 is refused, not turned into a gain of 50, and an unknown currency is
    // refused even at price 0.
    const std::vector<Case> cases{
        {CurrencyType::SC, 300, true, 210, 4},  {CurrencyType::SC, 300, false, 210, 4},
        {CurrencyType::SC, 210, true, 0, 4},    {CurrencyType::HC, 5, false, 0, 4},
        {CurrencyType::HC, 4, true, 0, 0},      {CurrencyType::SC, -50, false, 0, 0},
        {CurrencyType::Unknown, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(vb::EnumToString(c.type)) + " " + std::to_string(c.price));
        EXPECT_EQ(wallet->TrySpendCurrency(c.type, c.price), c.paid);
        EXPECT_EQ(wallet->SoftCurrency(), c.softAfter);
        EXPECT_EQ(StoredRecord().SoftCurrency, c.softAfter);
        EXPECT_EQ(wallet->HardCurrency(), c.hardAfter);
    }
    // One refusal for each unpaid case and none for a paid one. The balance reported is the one
    // that was too small, such as 210 against a price of 300.
    EXPECT_EQ(refused, (std::vector<Change>{{CurrencyType::SC, 210, 300},
                                            {CurrencyType::HC, 4, 5},
                                            {CurrencyType::SC, 0, -50},
                                            {CurrencyType::Unknown, 0, 0}}));
}

TEST_F(CurrencyServiceTest, HardAwardsAreStoredAndUnknownAwardsChangeNothing) {
    StoreSoftCurrency(40);
    auto* wallet = StartGame();
    int events = 0, saves = 0;
    wallet->OnCurrencyChanged.Subscribe([&](CurrencyType, int, int) { ++events; });
    _profile->ClientPlayerInfo()->ClientEntityData().OnClientEntityDataSaved.Subscribe([&] { ++saves; });

    wallet->AwardCurrency(CurrencyType::HC, 5);
    EXPECT_EQ(wallet->HardCurrency(), 5);
    EXPECT_EQ(Record().HardCurrency, 5);
    EXPECT_EQ(StoredRecord().HardCurrency, 5);
    EXPECT_EQ(StoredRecord().SoftCurrency, 40);
    EXPECT_EQ(saves, 1);

    // The raw text is compared, not single fields, so a save that only moved the record's stamp
    // would show up as well.
    std::string before = vb::StoredSettings::GetString(ClientEntityData::cReadOnlyEntityDataKey);
    wallet->AwardCurrency(CurrencyType::Unknown, 10);
    EXPECT_EQ(wallet->SoftCurrency(), 40);
    EXPECT_EQ(wallet->HardCurrency(), 5);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(vb::StoredSettings::GetString(ClientEntityData::cReadOnlyEntityDataKey), before);
}

TEST_F(CurrencyServiceTest, RecordsStoredBeforeHardCurrencyReadItAsNothing) {
    // A record as the game stored it before it kept hard currency: no field for it at all.
    vb::StoredSettings::SetString(ClientEntityData::cReadOnlyEntityDataKey,
                                  R"({"DisplayName":"Ana","PlayerLevel":4,"SoftCurrency":75})");
    auto* wallet = StartGame();
    EXPECT_EQ(wallet->SoftCurrency(), 75);
    EXPECT_EQ(wallet->HardCurrency(), 0);
    // The award writes the whole record back, so the name, level and soft currency from the old
    // text must survive that round trip.
    wallet->AwardCurrency(CurrencyType::HC, 2);
    ReadOnlyEntityData stored = StoredRecord();
    EXPECT_EQ(stored.DisplayName, "Ana");
    EXPECT_EQ(stored.PlayerLevel, 4);
    EXPECT_EQ(stored.SoftCurrency, 75);
    EXPECT_EQ(stored.HardCurrency, 2);
}

TEST_F(CurrencyServiceTest, RefreshLeavesTheWalletAndTheStoredRecordEqual) {
    StoreSoftCurrency(40);
    auto* wallet = StartGame();
    wallet->AwardCurrency(CurrencyType::HC, 7);
    vb::LogCapture log;
    wallet->Refresh(std::map<std::string, int>{{"SC", 900}});
    EXPECT_EQ(wallet->SoftCurrency(), 900);
    EXPECT_EQ(wallet->HardCurrency(), 7);
    // The map has no entry for HC, so that balance stays at 7 and the gap is logged. The two
    // counts together show that this was the only error.
    EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 1);
    EXPECT_EQ(log.Count("No currency found using key 'HC'", vb::LogLevel::Error), 1);
    // What the counter shows is what the shop's check on the record allows.
    EXPECT_EQ(StoredRecord().SoftCurrency, 900);
    EXPECT_EQ(StoredRecord().HardCurrency, 7);
    EXPECT_TRUE(wallet->CanAfford(CurrencyType::SC, 900));
    EXPECT_FALSE(wallet->CanAfford(CurrencyType::SC, 901));

    wallet->Refresh(std::map<std::string, int>{{"SC", 12}, {"HC", 3}});
    EXPECT_EQ(wallet->SoftCurrency(), 12);
    EXPECT_EQ(wallet->HardCurrency(), 3);
    EXPECT_EQ(Record().SoftCurrency, 12);
    EXPECT_EQ(Record().HardCurrency, 3);
    EXPECT_EQ(StoredRecord().SoftCurrency, 12);
    EXPECT_EQ(StoredRecord().HardCurrency, 3);
    // The refused 13 must leave all 12 in place, or the exact spend on the next line would fail.
    EXPECT_FALSE(wallet->TrySpendCurrency(CurrencyType::SC, 13));
    EXPECT_TRUE(wallet->TrySpendCurrency(CurrencyType::SC, 12));
    EXPECT_EQ(StoredRecord().SoftCurrency, 0);
}

TEST_F(CurrencyServiceTest, BothCurrenciesSurviveARestartOnTheSameSaveFolder) {
    // The process id keeps test processes running side by side out of each other's folder. A
    // leftover folder with the same id is removed first, since an old balance in it would spoil
    // the sums.
    _saveDir = std::filesystem::temp_directory_path() / ("velbrook-wallet-" + std::to_string(::getpid()));
    std::filesystem::remove_all(_saveDir);
    ASSERT_TRUE(vb::StoredSettings::Open(_saveDir / "settings.db"));
    auto* wallet = StartGame();
    // Soft currency ends at 25 + 30 - 15 = 40 and hard currency at 5 + 4 - 3 = 6, the values
    // expected after the restart.
    wallet->AwardCurrency(CurrencyType::SC, 25);
    wallet->AwardCurrency(CurrencyType::SC, 30);
    ASSERT_TRUE(wallet->TrySpendCurrency(CurrencyType::SC, 15));
    wallet->AwardCurrency(CurrencyType::HC, 5);
    wallet->AwardCurrency(CurrencyType::HC, 4);
    ASSERT_TRUE(wallet->TrySpendCurrency(CurrencyType::HC, 3));

    // The objects go before the settings close, and the file is then opened anew, so the second
    // start can only know what was written to disk. The old wallet pointer is dead from here until
    // it is assigned again.
    vb::Engine::Reset();
    vb::StoredSettings::Close();
    ASSERT_TRUE(vb::StoredSettings::Open(_saveDir / "settings.db"));
    wallet = StartGame();
    EXPECT_EQ(wallet->SoftCurrency(), 40);
    EXPECT_EQ(Record().SoftCurrency, 40);
    EXPECT_EQ(wallet->HardCurrency(), 6);
    EXPECT_EQ(Record().HardCurrency, 6);
    vb::StoredSettings::Close();
}

TEST_F(CurrencyServiceTest, CountersAreBoundOnlyWhenLoadingHasEnded) {
    StoreSoftCurrency(500);
    // A loading sequence that has not ended (its own start-up is not run here).
    auto* loading = vb::GameObject::Create("Loading")->AddComponent<LoadingController>();
    loading->SetEnabled(false);
    auto* counterObject = vb::GameObject::Create("SoftCounter");
    auto* counter = counterObject->AddComponent<CurrencyUI>();
    counter->SetCurrencyType(CurrencyType::SC);
    auto* wallet = StartGame();
    // Several more frames pass to show that the wallet keeps waiting for the loading object and
    // does not simply finish a frame late.
    vb::Engine::StepFrames(3);
    EXPECT_FALSE(wallet->Loaded());
    EXPECT_EQ(wallet->SoftCurrencyUI(), nullptr);

    // Paid while loading: balance and record change, no coins fly.
    wallet->AwardCurrency(CurrencyType::SC, 20);
    // The wallet has not yet taken the stored 500, so it shows 0 + 20 while the record already
    // holds 500 + 20. The two meet at 520 once loading ends.
    EXPECT_EQ(wallet->SoftCurrency(), 20);
    EXPECT_EQ(StoredRecord().SoftCurrency, 520);
    EXPECT_EQ(counter->pooledBursts(), 0);

    // Removing the loading object is what ends the wait. In the next frame the wallet takes its
    // balance from the record and finds the counter.
    vb::DestroyImmediate(loading->gameObject());
    vb::Engine::Step();
    ASSERT_TRUE(wallet->Loaded());
    EXPECT_EQ(wallet->SoftCurrencyUI(), counter);
    EXPECT_EQ(wallet->SoftCurrency(), 520);
    EXPECT_EQ(counter->currentValue(), 520);
}

// The online sync replaced the record with the backend's copy and the wallet went on showing the
// old balance (500 on the counter, 120 in the shop's check).
TEST_F(CurrencyServiceTest, AReplacedRecordRefreshesTheWallet) {
    StoreSoftCurrency(500);
    CurrencyService* wallet = StartGame();
    ASSERT_EQ(wallet->SoftCurrency(), 500);
    ReadOnlyEntityData remote;
    remote.SoftCurrency = 120;
    remote.HardCurrency = 7;
    // No frame is stepped after this call, so the wallet has to follow the new record within the
    // call itself.
    _profile->ClientPlayerInfo()->ClientEntityData().ProcessEntityReadOnlyObject({ReadOnlyEntityData::cObjectName, remote.ToJson()});
    EXPECT_EQ(wallet->SoftCurrency(), 120);
    EXPECT_EQ(wallet->HardCurrency(), 7);
    EXPECT_EQ(wallet->StoredSoftCurrency(), 120);
    EXPECT_FALSE(wallet->CanAfford(CurrencyType::SC, 121));
}

// Hard currency was not range-checked: a huge stored value plus an award overflowed.
TEST_F(CurrencyServiceTest, BalancesOutsideTheirRangeAreTakenAsTheNearestAndAwardsCannotOverflow) {
    struct Case {
        const char* stored;
        int soft, hard;
    };
    // Negative amounts become 0. The amount 99999999999 does not fit an int and must still read as
    // the upper limit, not as a wrapped number.
    for (const Case& c : {Case{R"({"SoftCurrency":-40,"HardCurrency":-5})", 0, 0},
                          Case{R"({"SoftCurrency":5,"HardCurrency":99999999999})", 5, CurrencyService::cMaxBalance},
                          Case{R"({"SoftCurrency":2147483647,"HardCurrency":2147483600})", CurrencyService::cMaxBalance,
                               CurrencyService::cMaxBalance}}) {
        SCOPED_TRACE(c.stored);
        // Each case is a start of its own: the last case's objects go first, then its settings.
        vb::Engine::Reset();
        vb::StoredSettings::UseInMemory();
        vb::LogCapture log;
        vb::StoredSettings::SetString(ClientEntityData::cReadOnlyEntityDataKey, c.stored);
        CurrencyService* wallet = StartGame();
        EXPECT_EQ(wallet->SoftCurrency(), c.soft);
        EXPECT_EQ(wallet->HardCurrency(), c.hard);
        if (c.hard == CurrencyService::cMaxBalance) {
            EXPECT_TRUE(log.Contains("HardCurrency"));
        }
        // The amount is over the limit even on a balance of 0, as the first case shows, and such
        // an award is refused whole rather than cut down to fit. Added to a balance near the top
        // of the int range it would wrap to a negative number, which the last check looks for in
        // the stored record.
        wallet->AwardCurrency(CurrencyType::HC, 2'000'000'000);
        EXPECT_FALSE(wallet->Credit(CurrencyType::HC, 2'000'000'000));
        EXPECT_EQ(wallet->HardCurrency(), c.hard) << "an award past the range is refused";
        EXPECT_GE(StoredRecord().HardCurrency, 0);
    }
}

}  // namespace
}  // namespace Pellow::test
