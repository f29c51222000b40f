/*
 * Runs the lookups, parsers and validators of the configuration types on small configs built in
 * the test and compares results, changed fields and log lines. The first half asks plain configs
 * for a map, flag, mechanic, badge or pinata, and covers duplicates, unknown keys and unset
 * pointers. The second half passes backend catalogue items to SetServerValues, which works out the
 * kind, type, tier and upgrade from the item's class, tags and custom data. Configs refer to each
 * other by raw pointer, so the tests keep the targets as locals that outlive the calls. Error
 * texts are matched literally, so rewording a log line breaks these tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "foundation/config/CatalogBundleConfig.h"
#include "foundation/config/CatalogContainerConfig.h"
#include "foundation/config/CatalogItemConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/FeatureLock.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::LogLevel;

// Adds no members of its own: each test builds the configs it needs as locals, and gtest makes a
// new fixture object for every test.
class ConfigOperationsTest : public vb::test::EngineFixture {};

TEST_F(ConfigOperationsTest, InjuryIntensityBoundsBelongToTheNextIntensityUp) {
    PlayerConfig config;
    struct Case {
        float magnitude;
        InjuryIntensity expected;
    };
    // The limits come from a default-constructed PlayerConfig, so changing its defaults moves
    // these cases. A limit is exclusive for the lower intensity: 4.99 is still Low while exactly
    // 5.0 is Medium, and 9.99 is Medium while 10.0 is High. There is no top end, so 400 is still
    // Insane.
    for (Case c : {Case{0.0f, InjuryIntensity::Low}, Case{4.99f, InjuryIntensity::Low}, Case{5.0f, InjuryIntensity::Medium},
                   Case{9.99f, InjuryIntensity::Medium}, Case{10.0f, InjuryIntensity::High},
                   Case{15.0f, InjuryIntensity::Insane}, Case{400.0f, InjuryIntensity::Insane}})
        EXPECT_EQ(config.DefineInjuryIntensity(c.magnitude), c.expected) << c.magnitude;
}

TEST_F(ConfigOperationsTest, OnlyTheListedTagsAreHarmless) {
    GameConfig config;
    // With an empty tag list even an empty or "Untagged" tag kills; harmless tags have to be
    // listed.
    EXPECT_TRUE(config.TagKillsPlayer(""));
    EXPECT_TRUE(config.TagKillsPlayer("Untagged"));
    config.Tags = {"Trampoline", "Hoop"};
    EXPECT_FALSE(config.TagKillsPlayer("Hoop"));
    // The comparison is case-sensitive, so "hoop" does not match the listed "Hoop" and still
    // kills.
    EXPECT_TRUE(config.TagKillsPlayer("hoop"));
    EXPECT_TRUE(config.TagKillsPlayer(""));
}

// The three ordinary maps hold 10 + 12 + 8 = 30 levels. The fourth repeats the scene name of the
// first with a different count, so a lookup by name has a duplicate to choose between. Campaigns
// store pointers into this struct, so it has to be declared before the campaign that uses it.
struct Maps {
    MapConfig a, b, c, sameSceneAsA;
    Maps() {
        a.SceneName = "Map_A";
        a.LevelCount = 10;
        b.SceneName = "Map_B";
        b.LevelCount = 12;
        c.SceneName = "Map_C";
        c.LevelCount = 8;
        sameSceneAsA.SceneName = "Map_A";
        sameSceneAsA.LevelCount = 3;
    }
};

TEST_F(ConfigOperationsTest, CampaignLevelsAreSummedOverItsMaps) {
    Maps m;
    CampaignLevelsConfig campaign;
    EXPECT_EQ(campaign.TotalLevels(), 0);
    campaign.Maps = {&m.a, &m.b, &m.c};
    EXPECT_EQ(campaign.TotalLevels(), 30);
    EXPECT_EQ(campaign.GetLevelCountInMap(), 30);

    // A stale entry is planted first: the refresh has to rebuild the list and not add to it.
    // Thirty levels give exactly thirty entries, numbered from 1 to 30, with neither the 7 nor the
    // "old" video carried over.
    campaign.BonusList = {Bonus{7, "old"}};
    campaign.RefreshBonusList();
    ASSERT_EQ(campaign.BonusList.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(campaign.BonusList[i].BonusLevelNumber, i + 1);
        EXPECT_EQ(campaign.BonusList[i].BonusVideo, "");
    }
    // The result is true for thirty blank videos, false once they all hold the same clip, and
    // false for an empty list. A caller must not take true to mean that each level has a video.
    EXPECT_TRUE(campaign.ValidateBonusEntries());
    for (Bonus& b : campaign.BonusList) b.BonusVideo = "clip";
    EXPECT_FALSE(campaign.ValidateBonusEntries());
    campaign.BonusList.clear();
    EXPECT_FALSE(campaign.ValidateBonusEntries());
}

TEST_F(ConfigOperationsTest, MapsAreFoundByExactSceneNameFirstMatchFirst) {
    Maps m;
    CampaignLevelsConfig main, tutorial;
    // Two maps here have the scene name "Map_A"; the one earlier in the list is returned, so the
    // order of Maps decides. Names in another case and the empty name give null instead of a near
    // match.
    main.Maps = {&m.b, &m.a, &m.sameSceneAsA};
    tutorial.Maps = {&m.c};
    EXPECT_EQ(main.GetMapBySceneName("Map_A"), &m.a);
    EXPECT_EQ(main.GetMapBySceneName("map_a"), nullptr);
    EXPECT_EQ(main.GetMapBySceneName(""), nullptr);

    CampaignsConfig campaigns;
    // Neither campaign is set yet, so this lookup has to cope with a null MainCampaign and give
    // null.
    EXPECT_EQ(campaigns.GetMapBySceneName("Map_A"), nullptr);
    campaigns.MainCampaign = &main;
    campaigns.TutorialCampaign = &tutorial;
    EXPECT_EQ(campaigns.GetMapBySceneName("Map_B"), &m.b);
    EXPECT_EQ(campaigns.GetMapBySceneName("Map_C"), nullptr) << "only the main campaign's maps";
}

TEST_F(ConfigOperationsTest, CampaignIdsSharedByCampaignsAreLoggedPerCampaignGroupedById) {
    CampaignLevelsConfig main, bonus, development, tutorial;
    main.SetName("Main");
    bonus.SetName("Bonus");
    development.SetName("Development");
    tutorial.SetName("Tutorial");
    main.CampaignID = "a";
    bonus.CampaignID = "b";
    development.CampaignID = "c";
    tutorial.CampaignID = "a";
    CampaignsConfig campaigns;
    campaigns.MainCampaign = &main;
    campaigns.BonusCampaign = &bonus;
    campaigns.DevelopmentMainCampaign = &development;
    {
        vb::LogCapture log;
        campaigns.ValidateCampaignIDs();  // one unset: nothing checked
        EXPECT_EQ(log.Entries().size(), 0u);
    }
    // The fourth campaign completes the set, which is what lets the check run. The ids are now a,
    // b, c, a: the single b and c log nothing, and the shared a logs one line for each campaign
    // that has it, which makes two.
    campaigns.TutorialCampaign = &tutorial;
    {
        vb::LogCapture log;
        campaigns.ValidateCampaignIDs();
        auto lines = log.Entries();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, "Main has non unique ID: a");
        EXPECT_EQ(lines[1].text, "Tutorial has non unique ID: a");
        EXPECT_EQ(lines[0].level, LogLevel::Error);
    }
    // Groups come in order of first appearance: bonus's id group before the tutorial joins main's.
    main.CampaignID = "b";
    // The ids are now b, b, x, x, so all four campaigns are in a shared group and four lines are
    // expected, the b pair before the x pair.
    development.CampaignID = "x";
    tutorial.CampaignID = "x";
    {
        vb::LogCapture log;
        campaigns.ValidateCampaignIDs();
        auto lines = log.Entries();
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0].text, "Main has non unique ID: b");
        EXPECT_EQ(lines[1].text, "Bonus has non unique ID: b");
        EXPECT_EQ(lines[2].text, "Development has non unique ID: x");
        EXPECT_EQ(lines[3].text, "Tutorial has non unique ID: x");
    }
}

TEST_F(ConfigOperationsTest, LanguageCodesMapToCountryFlags) {
    FlagsConfig flags;
    flags.UnknownFlag = "unknown";
    // The lookup has two steps, language to country and then country to flag: "en" leads to "GB",
    // and "GB" to "gb".
    flags.Flags = {{"GB", "gb"}, {"FR", "fr"}, {"JP", "jp"}};
    struct Case {
        const char* language;
        const char* flag;
        int errors;
    };
    // Both steps can fail, and they differ in the log. "de" is a known language whose country has
    // no flag in this list, so it gives the unknown flag quietly. "fr", "EN" and the empty code
    // are not recognised as languages at all, because codes are matched whole and with case, so
    // each also logs one error.
    for (Case c : {Case{"en", "gb", 0}, Case{"fr-FR", "fr", 0}, Case{"ja", "jp", 0}, Case{"de", "unknown", 0},
                   Case{"fr", "unknown", 1}, Case{"EN", "unknown", 1}, Case{"", "unknown", 1}}) {
        vb::LogCapture log;
        EXPECT_EQ(flags.GetFlagFromLocaleLanguage(c.language), c.flag) << c.language;
        EXPECT_EQ(log.CountLevel(LogLevel::Error), c.errors) << c.language;
        if (c.errors) {
            EXPECT_TRUE(log.Contains(std::string(c.language), LogLevel::Error));
        }
    }
    EXPECT_EQ(flags.GetFlag("US"), "unknown");
}

TEST_F(ConfigOperationsTest, LevelMechanicIsTheFirstOfItsTypeElseTheFallbackWithAnError) {
    LevelMechanicConfig chopper1, chopper2, fallback;
    chopper1.LevelType = LevelType::Chopper;
    chopper2.LevelType = LevelType::Chopper;
    LevelMechanicFinder finder;
    // The null entry comes first so that the search has to step over it before it reaches a match.
    // The second chopper shows that the search stops at the first one.
    finder.LevelMechanicConfigs = {nullptr, &chopper1, &chopper2};
    vb::LogCapture log;
    EXPECT_EQ(finder.FetchLevelMechanicConfig(LevelType::Chopper), &chopper1);
    EXPECT_EQ(log.Entries().size(), 0u);
    // No fallback is set yet, so a type without a config gives null. The error is logged all the
    // same, which is why the count at the end is two and not one.
    EXPECT_EQ(finder.FetchLevelMechanicConfig(LevelType::PinataSmash), nullptr);
    finder.FallbackConfig = &fallback;
    EXPECT_EQ(finder.FetchLevelMechanicConfig(LevelType::Basketball), &fallback);
    EXPECT_EQ(log.Count("Error fetching config, using fallback", LogLevel::Error), 2);
}

TEST_F(ConfigOperationsTest, BadgesAndPinatasFallBackToTheirDefaults) {
    ClanBadgeConfig fallback, first, second;
    first.BadgeID = "gold";
    second.BadgeID = "gold";
    ClanBadgesConfig badges;
    badges.DefaultBadgeConfig = &fallback;
    // Both badges share an id, so list order decides. The fallback is not in the list and is
    // reached only through DefaultBadgeConfig, when no id matches.
    badges.ClanBadges = {&first, &second};
    EXPECT_EQ(badges.GetClanBadgeFromID("gold"), &first);
    EXPECT_EQ(badges.GetClanBadgeFromID("silver"), &fallback);
    EXPECT_EQ(badges.GetClanBadgeFromID(""), &fallback);

    PinataConfig defaultPinata, tier2;
    tier2.PinataID = "big";
    PinatasConfig pinatas;
    pinatas.DefaultPinataConfig = &defaultPinata;
    pinatas.Pinatas[Tier::Tier2] = &tier2;
    EXPECT_EQ(pinatas.GetPinataFromID("big"), &tier2);
    EXPECT_EQ(pinatas.GetPinataFromID("small"), &defaultPinata);
    vb::LogCapture log;
    EXPECT_EQ(pinatas.GetPinataFromTier(Tier::Tier2), &tier2);
    // Asking by tier does not use the default pinata as asking by id does: a tier with no entry
    // gives null and one error, so callers have to handle null.
    EXPECT_EQ(pinatas.GetPinataFromTier(Tier::Tier4), nullptr);
    EXPECT_EQ(log.Count("Trying to get a pinata for tier 'Tier4' but none exists", LogLevel::Error), 1);
}

// Builds an item with neither a bundle nor a container part and with its custom data left at the
// default. Tests attach the part that decides the kind; an item left as it is counts as an
// inventory item.
BackendCatalogItem Item(std::string itemClass, std::vector<std::string> tags) {
    BackendCatalogItem item;
    item.ItemId = "item_1";
    item.DisplayName = "shiny";
    item.ItemClass = std::move(itemClass);
    item.Tags = std::move(tags);
    return item;
}

TEST_F(ConfigOperationsTest, BundleTypeAndTierParseIgnoringCase) {
    struct Case {
        const char* itemClass;
        std::vector<std::string> tags;
        bool ok;
        BundleType type;
        Tier tier;
    };
    // The first tag that names a tier wins, so "sale" is passed over and "tier2" beats "Tier3". A
    // bare number such as "7" is not taken as a tier, and no tier tag gives None without failing.
    // An unknown class does fail, and then the tier stays None although "Tier1" is among the tags.
    const Case cases[] = {
        {"storebundle", {"sale", "tier2", "Tier3"}, true, BundleType::StoreBundle, Tier::Tier2},
        {"StoreBundle", {"sale", "7"}, true, BundleType::StoreBundle, Tier::None},
        {"StoreBundle", {}, true, BundleType::StoreBundle, Tier::None},
        {"Hamper", {"Tier1"}, false, BundleType::Unknown, Tier::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemClass);
        CatalogBundleConfig config;
        BackendCatalogItem item = Item(c.itemClass, c.tags);
        // An empty part is enough: its presence alone makes the item a bundle.
        item.Bundle = CatalogItemBundleInfo{};
        vb::LogCapture log;
        EXPECT_EQ(config.SetServerValues(item), c.ok);
        // These checks also run for the refused "Hamper": the item type and display name are
        // filled in even when the call returns false, so a refused config is not left untouched.
        EXPECT_EQ(config.ItemType, CatalogItemType::Bundle);
        EXPECT_EQ(config.BundleType, c.type);
        EXPECT_EQ(config.BundleTier, c.tier);
        EXPECT_EQ(config.DisplayName, "shiny");
        if (!c.ok) {
            EXPECT_EQ(log.Count("Bundle Item 'shiny' has an ItemClass 'Hamper' that does not match any BundleType",
                                LogLevel::Error),
                      1);
        }
    }
}

TEST_F(ConfigOperationsTest, APinataContainerTakesItsTiersPinataAndIcon) {
    ConfigFinder* finder = ConfigFinder::Instance();
    ASSERT_NE(finder, nullptr);
    ASSERT_NE(finder->PinatasConfig(), nullptr);
    PinataConfig tier3;
    tier3.Icon = "pinata_tier3_icon";
    // The container is not handed a pinata. It finds one through the shared ConfigFinder, so the
    // entry for its tier has to be there before SetServerValues runs.
    finder->PinatasConfig()->Pinatas[Tier::Tier3] = &tier3;

    for (const char* spelling : {"pinata", "PINATA", "Pinata"}) {
        SCOPED_TRACE(spelling);
        CatalogContainerConfig container;
        // An icon is set beforehand to show that the pinata's icon replaces it.
        container.Icon = "own_icon";
        BackendCatalogItem item = Item(spelling, {"tier3"});
        item.Container = CatalogItemContainerInfo{};
        // The "Upgrade" key in the custom data turns Upgradable on and also names the target item.
        item.CustomData = R"({"Upgrade":"item_2"})";
        EXPECT_TRUE(container.SetServerValues(item));
        EXPECT_EQ(container.ContainerType, ContainerType::Pinata);
        EXPECT_EQ(container.Tier, Tier::Tier3);
        EXPECT_EQ(container.PinataConfig, &tier3);
        EXPECT_EQ(container.Icon, "pinata_tier3_icon");
        EXPECT_TRUE(container.Upgradable);
        EXPECT_EQ(container.UpgradesTo, "item_2");
    }
    // A tier without a pinata is logged and the container keeps its own icon.
    CatalogContainerConfig container;
    container.Icon = "own_icon";
    BackendCatalogItem item = Item("Pinata", {"Tier4"});
    item.Container = CatalogItemContainerInfo{};
    vb::LogCapture log;
    // A pinata that cannot be found does not make the call fail; the result is true and the
    // pointer is null, so users of PinataConfig have to check it.
    EXPECT_TRUE(container.SetServerValues(item));
    EXPECT_EQ(container.PinataConfig, nullptr);
    EXPECT_EQ(container.Icon, "own_icon");
    EXPECT_EQ(log.Count("Trying to get a pinata for tier 'Tier4' but none exists", LogLevel::Error), 1);
}

TEST_F(ConfigOperationsTest, AnItemOfTheWrongKindIsRefused) {
    // A character item (its class wins over the bundle and container parts) fits none of the three kinds.
    BackendCatalogItem character = Item("CHARACTER", {});
    character.Bundle = CatalogItemBundleInfo{};
    character.Container = CatalogItemContainerInfo{};
    vb::LogCapture log;
    CatalogBundleConfig bundle;
    CatalogContainerConfig container;
    CatalogItemConfig inventoryItem;
    EXPECT_FALSE(bundle.SetServerValues(character));
    EXPECT_FALSE(container.SetServerValues(character));
    EXPECT_FALSE(inventoryItem.SetServerValues(character));
    // The refused config still records the kind of the item it was given.
    EXPECT_EQ(bundle.ItemType, CatalogItemType::Character);
    EXPECT_EQ(log.Count("Trying to set values for CatalogItemBundleConfig using an item of type 'Character'",
                        LogLevel::Error),
              1);
    EXPECT_EQ(log.Count("Trying to set values for CatalogItemConfig using an item of type 'Character'",
                        LogLevel::Error),
              1);
    // Three refusals give three errors in all, so the container logs one as well, though its text
    // is not compared here.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
}

TEST_F(ConfigOperationsTest, InventoryItemTypeParsesIgnoringCase) {
    CatalogItemConfig emote;
    emote.Upgradable = true;
    emote.UpgradesTo = "kept";
    EXPECT_TRUE(emote.SetServerValues(Item("eMoTe", {})));
    EXPECT_EQ(emote.ItemType, CatalogItemType::InventoryItem);
    EXPECT_EQ(emote.InventoryItemType, InventoryItemType::Emote);
    EXPECT_EQ(emote.UpgradesTo, "kept") << "empty custom data leaves the upgrade as it was";

    CatalogItemConfig hat;
    // Starts as Emote so that the Unknown checked below must have been written by the refused call
    // and cannot be a leftover default.
    hat.InventoryItemType = InventoryItemType::Emote;
    EXPECT_FALSE(hat.SetServerValues(Item("Hat", {})));
    EXPECT_EQ(hat.InventoryItemType, InventoryItemType::Unknown);
}

TEST_F(ConfigOperationsTest, SocialFeaturesNeedLoginAndTheSocialSwitch) {
    // The database takes ownership of the asset. The raw pointer it returns is kept so that the
    // loop below can change the switches in place.
    auto* locks = static_cast<LocalFeatureLocksConfig*>(
        vb::AssetDatabase::Add(std::make_unique<LocalFeatureLocksConfig>(), "TestFeatureLocks"));
    locks->Friends = true;
    locks->Clans = true;
    locks->Store = true;
    FeatureLock lock;
    // The lock is given its local switches by asset name through Serialize, so the asset has to be
    // in the database under that name before the read.
    vb::Json fields = {{"_localFeatureLocks", "TestFeatureLocks"}};
    vb::FieldIO reader = vb::FieldIO::Reader(fields, "test");
    lock.Serialize(reader);
    ASSERT_TRUE(reader.ok());
    struct Case {
        bool login, social, expectSocial;
    };
    // Friends and Clans are on in the local asset throughout, yet they come out on only when both
    // login and the social switch are on. Store does not depend on either and stays on in all
    // three cases.
    for (Case c : {Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        locks->PlayerLogin = c.login;
        locks->SocialFeatures = c.social;
        lock.Events = true;
        lock.SetLocalFeatureLocks();
        EXPECT_EQ(lock.SocialFeatures, c.expectSocial);
        EXPECT_EQ(lock.Friends, c.expectSocial);
        EXPECT_EQ(lock.Clans, c.expectSocial);
        EXPECT_TRUE(lock.Store);
        EXPECT_TRUE(lock.Events) << "not copied";
    }
    vb::LogCapture log;
    // The last case left Friends on. It is off after the call, so the login rule is applied again
    // even when the remote data is null.
    lock.PlayerLogin = false;
    lock.SetRemoteFeatureLocks(nullptr);
    EXPECT_EQ(log.Count("NULL data passed into SetRemoteFeatureLocks"), 1);
    EXPECT_FALSE(lock.Friends);
}

}  // namespace
}  // namespace Pellow::test
