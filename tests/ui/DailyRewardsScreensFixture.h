/*
 * Builds the services and screens that the daily-rewards tests run against, on a fixed clock and
 * with title data made in code. SetUp() fills the catalogue and the event's days and then calls
 * Boot(), which creates the services, loads the records and puts the scene's screens on the stack.
 * The title data and the clock are shared by the whole program, so TearDown() puts them back. To
 * change the days, a test calls SetDays() and then Restart(), as the records are read during
 * Boot().
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "economy/EconomyService.h"
#include "economy/dailyrewards/DailyRewardsService.h"
#include "economy/wallet/CurrencyService.h"
#include "engine/core/SceneManager.h"
#include "foundation/config/CatalogBundleConfig.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "foundation/config/CatalogContainerConfig.h"
#include "foundation/config/EconomyConfig.h"
#include "foundation/records/ClientReadOnlyPlayerData.h"
#include "foundation/storage/DataStore.h"
#include "foundation/time/TimeService.h"
#include "foundation/titledata/PellowTitleData.h"
#include "foundation/titledata/TitleDataService.h"
#include "online/backend/NetworkService.h"
#include "online/backend/ProfileService.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/dailyrewards/DailyRewardTile.h"
#include "ui/dailyrewards/DailyRewardsViewModel.h"
#include "ui/dailyrewards/DailyRewardsWelcomeBoxViewmodel.h"

namespace Pellow::test {

// A start of the game as far as the daily rewards go: the settings store, the network, the
// catalogue (a character, a container and a bundle), the player's stored records, the wallet, the
// daily rewards service with daily rewards switched on, and the daily-rewards scene's two screens
// in the interface's stack. Restart() starts it all again on the same stored settings.
class DailyRewardsScreensFixture : public ScreenFixture {
protected:
    // Left-out parts are zero, so Utc(2024, 3, 12) is midnight, the time at which days unlock.
    static vb::DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return vb::DateTime(y, mo, d, h, mi, s, 0, vb::DateTimeKind::Utc);
    }
    static TitleDataReward Coins(int amount, CurrencyType type = CurrencyType::SC) {
        TitleDataReward reward;
        reward.IsCurrency = true;
        reward.CurrencyType = type;
        reward.Amount = amount;
        return reward;
    }
    // Leaves the currency fields alone. An empty id is still set as an id, which differs from a
    // reward that has none.
    static TitleDataReward Item(const std::string& id) {
        TitleDataReward reward;
        reward.CatalogItemID = id;
        return reward;
    }

    void SetUp() override {
        ScreenFixture::SetUp();
        // A copy, taken before SetDays() replaces the shared title data.
        _savedTitleData = std::make_shared<PellowTitleData>(TitleDataService::PellowTitleData());
        TimeService::SetDebugTime(Utc(2024, 3, 10, 17));
        // The configuration maps hold pointers to these members, so they can be filled once and
        // serve each Boot(). "ghost" is deliberately in none of them.
        _character.ItemId = "runner";
        _character.ItemType = CatalogItemType::Character;
        _character.Icon = "icon_user";
        _container.ItemId = "box";
        _container.ItemType = CatalogItemType::Container;
        _container.Icon = "icon_gift";
        _bundle.ItemId = "starter";
        _bundle.ItemType = CatalogItemType::Bundle;
        _config.SCIcon = "icon_coin";
        _config.HCIcon = "icon_gem";
        _config.CatalogCharacters = {{"runner", &_character}};
        _config.CatalogContainers = {{"box", &_container}};
        _config.CatalogBundles = {{"starter", &_bundle}};
        // Twelve days, more than the ten a count-up walks. From the fifth on the amounts follow
        // 100 + 25 * i: 200 for i = 4 up to 375 for i = 11.
        std::vector<TitleDataReward> days = {Coins(50), Coins(75), Coins(100), Coins(5, CurrencyType::HC)};
        for (int i = 4; i < 12; ++i) days.push_back(Coins(100 + 25 * i));
        SetDays(days);
        Boot();
    }
    void TearDown() override {
        TimeService::UseRealTime();
        TitleDataService::SetPellowTitleData(_savedTitleData);
        ScreenFixture::TearDown();
    }

    // The title data's one event, "week", with these days.
    static void SetDays(const std::vector<TitleDataReward>& days) {
        auto data = std::make_shared<PellowTitleData>();
        data->Features.DailyRewardsEnabled = true;
        PTDDailyRewardEvent event;
        event.ID = "week";
        event.Name = "Week";
        event.Days = days;
        data->DailyRewardEvents = {event};
        TitleDataService::SetPellowTitleData(data);
    }

    // The order matters: Info() reaches through `profile`, so that must be set and initialised
    // before the records are loaded, and the wallet and the daily rewards service come after the
    // records.
    void Boot() {
        vb::GameObject* services = vb::GameObject::Create("Services");
        store = services->AddComponent<DataStore>();
        network = services->AddComponent<NetworkService>();
        economy = services->AddComponent<EconomyService>();
        economy->SetEconomyConfig(&_config);
        profile = services->AddComponent<ProfileService>();
        profile->Init();
        Info().ClientReadOnlyPlayerData().LoadDataFromStorage();
        Info().ClientPlayerData().LoadDataFromStorage();
        currency = services->AddComponent<CurrencyService>();
        service = vb::GameObject::Create("DailyRewards")->AddComponent<DailyRewardsService>();
        vb::Engine::Step();
        vb::StartRoutine(service, service->InitDailyRewards());
        vb::Engine::Step();
        // A connection was reported once (the unlock times are known), though there is none now.
        service->OnNetworkServiceStatusChanged(NetworkService::ConnectionType::Connected);
        ASSERT_NE(vb::SceneManager::LoadScene("UIDailyRewards"), nullptr);
        // Gathered first and pushed afterwards: a pushed screen becomes a child of the stack, and
        // moving it during the walk would change the list being walked.
        std::vector<ViewModel*> screens;
        for (vb::GameObject* root : vb::SceneManager::GetSceneByName("UIDailyRewards")->GetRootGameObjects())
            for (int i = 0; i < root->childCount(); ++i)
                if (auto* vm = root->child(i)->GetComponent<ViewModel>()) screens.push_back(vm);
        for (ViewModel* vm : screens) {
            // Switched off before being pushed, so that no screen is showing until a test opens
            // it.
            vm->gameObject()->SetActive(false);
            stack->PushViewModel(vm);
        }
        popup = stack->GetViewModel<DailyRewardsViewModel>();
        welcome = stack->GetViewModel<DailyRewardsWelcomeBoxViewmodel>();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(welcome, nullptr);
        vb::Engine::Step();
    }

    // A new start on the same stored settings.
    void Restart() {
        // Throws the old scene and services away, so pointers and references a test took before
        // are no longer valid. The interface root has to be there before Boot(), which pushes onto
        // its stack. The connection is gone too, and a test that claims afterwards calls Connect()
        // again.
        vb::Engine::Reset();
        MakeInterfaceRoot();
        Boot();
    }

    ClientPlayerInfo& Info() { return *profile->ClientPlayerInfo(); }
    // Looked up anew at each call, so it follows a restart; at(0) throws if the records hold no
    // event.
    PlayerDataDailyRewardEvent& Event() { return Info().ClientReadOnlyPlayerData().Data()->DailyRewardEvents.at(0); }
    DailyRewardTile* Tile(size_t i) { return popup->Tiles().at(i).get(); }
    // Sets the network's own status, which a claim depends on. The call in Boot() merely tells the
    // daily rewards service of a connection and leaves this status alone.
    void Connect() { network->SetStatus(NetworkStatus::Connected); }

    // Opens the popup through the service, as the main menu's button does, and waits until the
    // count-up of `streak` days has ended.
    void OpenAndCountUp(int streak) {
        service->SetDayStreak(streak);
        service->ShowDailyRewards();
        // Waits for the slides, one tile length for each counted day and 0.1 seconds to spare. The
        // count walks ten days at most, so a streak of 14 waits for ten.
        Seconds(DailyRewardsViewModel::cSlideDelaySeconds + DailyRewardsViewModel::cSlideSeconds + 0.1f +
               DailyRewardsViewModel::cTileSeconds * static_cast<float>(std::min(streak, 10)));
    }

    // Owned by their game objects and set again by each Boot(); read them through the fixture
    // after a restart instead of keeping copies.
    DataStore* store = nullptr;
    NetworkService* network = nullptr;
    EconomyService* economy = nullptr;
    ProfileService* profile = nullptr;
    CurrencyService* currency = nullptr;
    DailyRewardsService* service = nullptr;
    DailyRewardsViewModel* popup = nullptr;
    DailyRewardsWelcomeBoxViewmodel* welcome = nullptr;

private:
    // Kept here and not in Boot(), since the economy service is given a pointer to `_config` and
    // that in turn points to the other three.
    CatalogCharacterConfig _character;
    CatalogContainerConfig _container;
    CatalogBundleConfig _bundle;
    EconomyConfig _config;
    std::shared_ptr<PellowTitleData> _savedTitleData;
};

}  // namespace Pellow::test
