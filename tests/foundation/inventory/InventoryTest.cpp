/*
 * Exercises ClientInventory against a catalogue held in memory: granting defaults, equipping,
 * spending, upgrading, taking over the backend's list, and storing and reloading. Items reach the
 * inventory through a local grant, through ProcessRawData or from storage, and the catalogue's
 * item type decides whether they land among the characters or the containers. Title data names the
 * default items, and the equipped character is kept in the entity data, not in the inventory.
 * Settings, time and title data are static, so the fixture sets them up before each test and
 * resets them afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/CatalogBaseConfig.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/inventory/IItemConfigSource.h"
#include "foundation/records/ClientEntityData.h"
#include "foundation/time/TimeService.h"
#include "foundation/titledata/TitleDataService.h"
#include "tests/economy/SaveFolder.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::StoredSettings;

// A catalogue held in the test.
class FakeCatalog : public IItemConfigSource {
public:
    // An item counts as upgradable exactly when a target is given. The uses are what one grant of
    // the item adds. The map owns the config, so the returned pointer is valid only until the same
    // id is added again or the catalogue goes away.
    CatalogBaseConfig* Add(const std::string& id, CatalogItemType type, const std::string& upgradesTo = {},
                           uint32_t uses = 0) {
        auto config = std::make_unique<CatalogBaseConfig>();
        config->ItemId = id;
        config->DisplayName = "Name of " + id;
        config->ItemType = type;
        config->UpgradesTo = upgradesTo;
        config->Upgradable = !upgradesTo.empty();
        config->Consumable.UsageCount = uses;
        auto* raw = config.get();
        _configs[id] = std::move(config);
        return raw;
    }
    // A miss logs an error of its own, next to what the inventory logs, so tests should count
    // errors by text and not by total.
    CatalogBaseConfig* GetItemConfig(const std::string& id) override {
        auto it = _configs.find(id);
        if (it == _configs.end()) {
            vb::Log::Error("Could not find config with ID '" + id + "'");
            return nullptr;
        }
        return it->second.get();
    }
    bool FetchedRemoteItems() const override { return fetched; }
    // Stands for the arrival of the online catalogue. While it is false, a list given to
    // PassThroughRemoteData is held back.
    bool fetched = false;

private:
    std::map<std::string, std::unique_ptr<CatalogBaseConfig>> _configs;
};

// Leaving out the uses gives an item that is not counted, which is different from one with 0 uses
// left.
vb::hosted::ItemInstance Instance(const std::string& id, std::optional<int> uses = std::nullopt) {
    vb::hosted::ItemInstance i;
    i.ItemId = id;
    i.RemainingUses = uses;
    return i;
}

class InventoryTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Storage has to be in memory before the entity data is loaded at the end of this method.
        StoredSettings::UseInMemory();
        TimeService::SetDebugTime(vb::DateTime(2026, 3, 1, 0, 0, 0, 0, vb::DateTimeKind::Utc));
        auto titleData = std::make_shared<PellowTitleData>();
        titleData->Equipment.DefaultItems = {"classic", "rookie"};
        titleData->Equipment.DefaultEquipedCharacter = "classic";
        TitleDataService::SetPellowTitleData(titleData);
        catalog.Add("classic", CatalogItemType::Character);
        catalog.Add("rookie", CatalogItemType::Character);
        // The upgrade chain is bronze to silver to gold. Silver comes with 3 uses per grant, and
        // gold has no target, so the chain ends there.
        catalog.Add("pinata-bronze", CatalogItemType::Container, "pinata-silver");
        catalog.Add("pinata-silver", CatalogItemType::Container, "pinata-gold", 3);
        catalog.Add("pinata-gold", CatalogItemType::Container);
        entityData.LoadDataFromStorage();
    }
    void TearDown() override {
        // Without these resets the fixed clock and the two default characters would still be in
        // force for later tests in the same process.
        TimeService::UseRealTime();
        TitleDataService::SetPellowTitleData(nullptr);
        EngineFixture::TearDown();
        StoredSettings::UseInMemory();
    }
    void GrantDefaults() {
        // The grant is a routine, so it is started here and one engine step lets it finish before
        // the caller checks anything.
        vb::StartRoutine(nullptr, inventory.GrantDefaultItems());
        vb::Engine::Step();
    }

    FakeCatalog catalog;
    ClientEntityData entityData;
    // Built from the two members above, so it must stay declared after them: members are
    // constructed in order of declaration and destroyed in reverse.
    ClientInventory inventory{entityData, catalog};
};

TEST_F(InventoryTest, OfflineStartOwnsEveryDefaultCharacterWithNoUsesAndWritesNoInventory) {
    vb::LogCapture log;
    GrantDefaults();
    EXPECT_TRUE(log.Contains("Player is missing some default items", vb::LogLevel::Info));
    for (const char* id : {"classic", "rookie"}) {
        EXPECT_TRUE(inventory.OwnsItem(id));
        InventoryItem* item = inventory.CharactersInventory().Get(id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->ItemInstance().RemainingUses, 0);
        EXPECT_EQ(item->ItemInstance().DisplayName, "Name of " + std::string(id));
    }
    // Granting defaults changes memory only. No "inventory" row appears, so the defaults are
    // granted again on a later start.
    EXPECT_FALSE(StoredSettings::HasKey("inventory"));
    EXPECT_EQ(inventory.CharactersInventory().GetEquipedItems().size(), 1u);

    log.Clear();
    GrantDefaults();
    EXPECT_TRUE(log.Contains("Player has all the default items already", vb::LogLevel::Info));
}

TEST_F(InventoryTest, AnUnknownDefaultItemIsLoggedAndTheOthersAreStillGranted) {
    TitleDataService::PellowTitleData().Equipment.DefaultItems = {"ghost", "rookie"};
    vb::LogCapture log;
    GrantDefaults();
    // The unknown id is reported twice in different words, once when the defaults are gone through
    // and once by the local grant itself.
    EXPECT_EQ(log.Count("Trying to grant a default item 'ghost' that does not exist in the catalog",
                        vb::LogLevel::Error),
              1);
    EXPECT_EQ(log.Count("Trying to grant item ghost locally that does not exist in the configs", vb::LogLevel::Error),
              1);
    EXPECT_TRUE(inventory.OwnsItem("rookie"));
    EXPECT_FALSE(inventory.OwnsItem("ghost"));
}

TEST_F(InventoryTest, EquipWritesTheSaveRecordOnlyForOwnedCharacters) {
    GrantDefaults();
    // The stored text is kept so that the refused equip can be shown to leave the record exactly
    // as it was.
    std::string before = StoredSettings::GetString("entitydata");
    vb::LogCapture log;
    inventory.CharactersInventory().Equip("stranger");
    EXPECT_EQ(log.Count("Trying to equip character 'stranger' but the character does not own it",
                        vb::LogLevel::Error),
              1);
    EXPECT_EQ(StoredSettings::GetString("entitydata"), before);

    inventory.CharactersInventory().Equip("rookie");
    EXPECT_EQ(entityData.Data()->EquipedCharacter, "rookie");
    // Searches the raw stored text, including the space after the colon, so a change in how the
    // record is formatted breaks this check as well.
    EXPECT_NE(StoredSettings::GetString("entitydata").find("\"EquipedCharacter\": \"rookie\""), std::string::npos);
    EXPECT_EQ(inventory.CharactersInventory().GetEquipedItems().front()->ID(), "rookie");
    EXPECT_EQ(inventory.CharactersInventory().Get("nobody"), nullptr);
    EXPECT_TRUE(log.Contains("Trying to get character with id 'nobody' but it is not owned by the player"));
}

TEST_F(InventoryTest, UpgradingAContainerUsesItUpAndGrantsWhatItBecomes) {
    inventory.ProcessRawData({Instance("pinata-bronze", 2), Instance("classic")});
    auto& containers = inventory.ContainersInventory();
    std::vector<std::string> upgrades;
    auto upgrade = [&] {
        containers.Upgrade("pinata-bronze", [&](const std::string& to) { upgrades.push_back(to); },
                           [](const PellowError& e) { FAIL() << e.ToString(); });
    };
    // Each upgrade takes one use of bronze: 2 becomes 1, and the second upgrade takes the last
    // one, after which the item is no longer owned at all.
    upgrade();
    EXPECT_EQ(containers.Get("pinata-bronze")->ItemInstance().RemainingUses, 1);
    upgrade();
    EXPECT_FALSE(containers.Owns("pinata-bronze"));
    EXPECT_EQ(upgrades, (std::vector<std::string>{"pinata-silver", "pinata-silver"}));
    // Offline the upgraded container is granted here: 3 uses each, and the second grant adds to the first.
    ASSERT_TRUE(containers.Owns("pinata-silver"));
    EXPECT_EQ(containers.Get("pinata-silver")->ItemInstance().RemainingUses, 6);

    // A screen that refreshes after the upgrade hears back at once.
    bool refreshed = false;
    // No engine step follows, so the success callback has to run before RefreshInventory returns.
    inventory.RefreshInventory([&] { refreshed = true; }, [](const PellowError&) {});
    EXPECT_TRUE(refreshed);

    // Starts without any error, which reads as "noerror", so the check below also fails if the
    // failure callback is not called.
    PellowError failure;
    containers.Upgrade("pinata-gold", [](const std::string&) { FAIL(); }, [&](const PellowError& e) { failure = e; });
    EXPECT_EQ(failure.PrettyErrorCode(), "tc-ContainerCannotBeUpgraded");
}

TEST_F(InventoryTest, AContainerWithoutUsesIsNeverUsedUp) {
    inventory.ProcessRawData({Instance("pinata-gold")});
    auto& containers = inventory.ContainersInventory();
    // With no count to reduce, consuming has no effect however often it is called. Unlocking still
    // reports success, once and with an empty item list, and the container stays owned.
    for (int i = 0; i < 3; ++i) containers.ConsumeItem("pinata-gold", 1);
    int unlocked = 0;
    containers.Unlock("pinata-gold", [&](const std::vector<InventoryItem>& items) {
        EXPECT_TRUE(items.empty());
        ++unlocked;
    }, nullptr);
    EXPECT_EQ(unlocked, 1);
    EXPECT_TRUE(containers.Owns("pinata-gold"));
}

TEST_F(InventoryTest, TheBackendListGoesToTheRightKindAndReplacesEverything) {
    GrantDefaults();
    int refreshed = 0;
    inventory.OnInventoryRefreshed.Subscribe([&] { ++refreshed; });
    vb::LogCapture log;
    // Characters and containers both go through the whole list and keep what is theirs. The
    // default "classic" disappears because the list replaces what was owned and is not merged with
    // it. An id unknown to the catalogue is logged and skipped, and the rest still arrives.
    inventory.ProcessRawData({Instance("rookie"), Instance("pinata-bronze", 1), Instance("mystery")});
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(inventory.CharactersInventory().Owns("rookie"));
    EXPECT_FALSE(inventory.CharactersInventory().Owns("classic"));
    EXPECT_FALSE(inventory.ContainersInventory().Owns("rookie"));
    EXPECT_TRUE(inventory.ContainersInventory().Owns("pinata-bronze"));
    EXPECT_FALSE(inventory.CharactersInventory().Owns("pinata-bronze"));
    EXPECT_EQ(log.Count("NULL config for item mystery", vb::LogLevel::Error), 2);  // once per kind

    // Online the list arrives before the catalogue: it waits for it.
    inventory.PassThroughRemoteData({Instance("classic")});
    // The catalogue has not been fetched yet, so this step must leave the old inventory in place.
    // The new list takes over on the first step after the flag is set.
    vb::Engine::Step();
    EXPECT_TRUE(inventory.CharactersInventory().Owns("rookie"));
    catalog.fetched = true;
    vb::Engine::Step();
    EXPECT_TRUE(inventory.CharactersInventory().Owns("classic"));
    EXPECT_FALSE(inventory.CharactersInventory().Owns("rookie"));
    EXPECT_TRUE(StoredSettings::HasKey("inventory"));

    // A second inventory has only the stored row to read from, so owning "classic" here proves
    // that the backend's list was written out.
    ClientInventory again(entityData, catalog);
    again.LoadDataFromStorage();
    EXPECT_TRUE(again.CharactersInventory().Owns("classic"));
}

TEST_F(InventoryTest, AnItemAsARewardIsOneOfThatItem) {
    GrantDefaults();
    TitleDataReward reward = inventory.CharactersInventory().Get("classic")->GetAsReward();
    EXPECT_FALSE(reward.IsCurrency);
    EXPECT_EQ(reward.CatalogItemID, "classic");
    // The amount is 1 although a default character is held with 0 remaining uses, so it is not
    // taken from the use count.
    EXPECT_EQ(reward.Amount, 1);
}

// The stored inventory was the backend's raw list, and a spend lived in memory only: after a restart
// an opened container was owned again. Now what is owned is stored, spends and upgrades included.
TEST_F(InventoryTest, SpendsAndUpgradesSurviveARestartOnTheSameSaveFolder) {
    // Has to come before the two loads below: the fixture already loaded the entity data from
    // memory, and it is read again here so that this test works on the save folder.
    SaveFolder save("velbrook-inventory");
    entityData.LoadDataFromStorage();
    inventory.LoadDataFromStorage();
    inventory.GrantItemLocally("pinata-bronze", 1);
    inventory.GrantItemLocally("pinata-silver", 2);
    inventory.SaveLocally();
    bool spent = false;
    // SaveLocally is not called again from here on, so this spend and the upgrade below have to
    // reach storage without it.
    inventory.UnlockContainer("pinata-silver", [&](const std::vector<InventoryItem>&) { spent = true; }, nullptr);
    EXPECT_TRUE(spent);
    std::string upgraded;
    inventory.UpgradeContainer("pinata-bronze", [&](const std::string& to) { upgraded = to; }, nullptr);
    EXPECT_EQ(upgraded, "pinata-silver");
    bool refused = false;
    // Gold is in the catalogue but was not granted, so the failure callback must run; the success
    // callback may be null because it is not reached.
    inventory.UnlockContainer("pinata-gold", nullptr, [&](const PellowError&) { refused = true; });
    EXPECT_TRUE(refused) << "a container not owned opens nothing";

    save.Restart();
    // The old inventory object still holds its items in memory, so a new one is needed to see what
    // was really stored.
    ClientInventory after{entityData, catalog};
    after.LoadDataFromStorage();
    EXPECT_FALSE(after.OwnsItem("pinata-bronze"));
    InventoryItem* silver = after.ContainersInventory().Get("pinata-silver");
    ASSERT_NE(silver, nullptr);
    // Two uses, one spent, three granted by the upgrade.
    EXPECT_EQ(silver->ItemInstance().RemainingUses, 4);
}

TEST_F(InventoryTest, AStoredInventoryThatDoesNotReadIsKeptAsideAndTheRestOfTheSaveStands) {
    // Three kinds of damage: text that is not JSON, a list whose item has a number for its id, and
    // valid JSON that is a single object where a list is expected.
    for (const char* stored : {"{not a list", R"([{"ItemId": 7}])", R"({"ItemId":"pinata-gold"})"}) {
        SCOPED_TRACE(stored);
        // Starts each round with an empty store, so a copy kept aside in an earlier round cannot
        // satisfy the search below.
        StoredSettings::UseInMemory();
        StoredSettings::SetString("inventory", stored);
        StoredSettings::SetString(ClientEntityData::cReadOnlyEntityDataKey, R"({"SoftCurrency": 250})");
        vb::LogCapture log;
        ClientEntityData records;
        records.LoadDataFromStorage();
        ClientInventory damaged{records, catalog};
        damaged.LoadDataFromStorage();
        EXPECT_TRUE(log.Contains("does not read", vb::LogLevel::Error));
        bool keptAside = false;
        // The key's ending is not fixed, so the copy is found by its prefix, and its text must
        // equal the damaged row exactly for nothing to be lost.
        for (const std::string& key : StoredSettings::Keys())
            keptAside = keptAside || (key.starts_with("inventory.damaged-") && StoredSettings::GetString(key) == stored);
        EXPECT_TRUE(keptAside);
        EXPECT_TRUE(damaged.ContainersInventory().GetAll().empty());
        EXPECT_EQ(records.ReadOnlyData()->SoftCurrency, 250) << "the other rows say what they said";
    }
}

}  // namespace
}  // namespace Pellow::test
