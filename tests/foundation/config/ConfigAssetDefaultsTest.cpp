/*
 * Checks the config asset classes in three ways: their defaults, reading a partly filled file, and
 * the data shipped with the game. One Serialize method works in both directions, filling an asset
 * from JSON when given a reader and producing JSON when given a writer. The first test uses this
 * to expose defaults, reading an empty object and writing the result back for comparison with the
 * table. The last test loads the shipped assets and follows the references from the config finder
 * down to campaigns, maps and level mechanics.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/ConfigFinder.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::Json;

// What a new asset of each class holds: its field count, first and last field (so a field left out or
// put out of order shows) and the defaults that matter to play.
struct DefaultsCase {
    // The name the class is registered under, used to create the asset and passed to the reader.
    const char* type;
    // Counts the top-level keys written. A nested object such as EquipmentScreenTextureSettings
    // counts once, whatever it holds.
    size_t fieldCount;
    // The same name as lastField when a class writes a single field, as StoreConfig does.
    const char* firstField;
    const char* lastField;
    // A nested object given here is compared whole, so it must list its complete contents, unlike
    // the outer object.
    const char* defaults;  // JSON object: a subset of the written fields
};

// Values stand in the form the writer gives them: enums by name, as in "ShakeType":"CameraMatrix",
// vectors and colours as arrays, and unset references to other assets as null. A layer field of -1
// has every bit set, while 0 has none. Adding or removing a field changes the row's count, and
// doing so at either end changes the first or last name as well. A default changed in a class must
// be changed here too if the row lists it. Classes that write the same leading fields, such as the
// store items, have separate rows, so a shared field can affect several of them.
const DefaultsCase kDefaults[] = {
    {"GameConfig", 45, "PortalCamTestMode", "LightDefaultIntensity",
     R"({"UseLeanHelper":true,"UseTapToJump":true,"LevelCompleteUIDelay":3,"SoftCurrencyRewardForAppStoreRating":10,
        "SecondsBeforeFirstBonusOfferFallback":200,"CameraGeometryIntersectLayers":0,"Gravity":9,
        "SlicePieceDampening":[0.02,0,0],"SlideCharacterTurnAxisOffset":0.025,"HoopShineColour":[0,0,0,0],
        "HoopShineSpeed":[0.1,0.1],"Tags":[],"PropLayerChangeTimer":0.5,"LightDefaultDirection":[0,0,0]})"},
    {"PlayerConfig", 87, "Test", "Flags",
     R"({"Test":90,"PlayerSpeed":9,"PerfectRange":10,"SplineLeftRightSpeed":0.08,"MaxLean":80,"LeanDuration":3,
        "JumpForce":50,"RotateForce":[22,22,22],"TuckVelocityResistance":0.005,"AngleToRegisterFlip":310,
        "LandingAngleMin":25,"LandingAngleMax":25,"SolidLayers":-1,"LandableLayers":-1,"PerceptionCheckLayers":0,
        "CharacterLayers":0,"PelvisMaxDunkedDistanceMultiplier":1.01,"OpposingDunkedForce":1500,
        "EasyTrampolineDeathAngle":-160,"LowInjuryMax":5,"MediumInjuryMax":10,"HighInjuryMax":15,"DetailsFadeEnd":10,
        "WalkSpeed":2,"RunSpeed":1,"AINamesCountry":{},"Flags":[]})"},
    {"CampaignsConfig", 4, "MainCampaign", "DevelopmentMainCampaign", R"({"MainCampaign":null,"BonusCampaign":null})"},
    {"CampaignLevelsConfig", 8, "DisplayLevelProgress", "BonusList",
     R"({"DisplayLevelProgress":true,"UseLevelOveride":false,"IsLoopable":false,"IsBonusCampaign":false,"Maps":[],
        "BonusList":[]})"},
    {"MapConfig", 11, "Name", "LevelKeys",
     R"({"LevelCount":0,"BronzeCurrencyAward":5,"SilverCurrencyAward":10,"GoldCurrencyAward":15,"LightIntensity":1,
        "EnableBlobShadows":false})"},
    {"EconomyConfig", 6, "SCIcon", "CatalogContainers", R"({"CatalogCharacters":{},"CatalogContainers":{}})"},
    {"CatalogBaseConfig", 22, "Icon", "VirtualCurrencyPrices", R"({"ItemType":"Unknown","Upgradable":false})"},
    {"CatalogItemConfig", 23, "Icon", "InventoryItemType", R"({"InventoryItemType":"Unknown"})"},
    {"CatalogCharacterConfig", 29, "Icon", "RightHandPalmCenterOffset",
     R"({"PelvisRotationFix":[0,0,90],"PreviewCameraConfig":null})"},
    {"CatalogBundleConfig", 25, "Icon", "PinataConfig", R"({"BundleType":"Unknown","BundleTier":"None"})"},
    {"CatalogContainerConfig", 25, "Icon", "PinataConfig", R"({"ContainerType":"Unknown","Tier":"None"})"},
    {"PinatasConfig", 2, "DefaultPinataConfig", "Pinatas", R"({"Pinatas":{}})"},
    {"PinataConfig", 6, "PinataID", "Health", R"({"Health":10})"},
    {"StoreConfig", 1, "StoreCategories", "StoreCategories", R"({"StoreCategories":[]})"},
    {"StoreCategory", 9, "Name", "Items",
     R"({"Enabled":true,"ItemCategory":"None","AllowPurchaseButton":false,"RenderIcons":true,"TotalCostOfItems":0})"},
    {"StoreItem", 6, "Icon", "PurchasedAtStart", R"({"Cost":100,"PurchasedAtStart":false})"},
    {"StoreItemHat", 8, "Icon", "Scale", R"({"Cost":100,"Scale":1})"},
    {"StoreItemOutfit", 9, "Icon", "HatOffset", R"({"SupportsHat":true,"HatScale":1})"},
    {"StoreItemStyle", 7, "Icon", "VisualConfig", R"({"VisualConfig":null})"},
    {"InventoryConfig", 1, "_inventoryItems", "_inventoryItems", R"({"_inventoryItems":[]})"},
    {"MonetizationConfig", 3, "ShowAds", "AdditionalBannerAdPadding",
     R"({"ShowAds":false,"ShowBannerAds":false,"AdditionalBannerAdPadding":10})"},
    {"ClanConfig", 2, "MaximumClanRequiredLevel", "DefaultClanLevel",
     R"({"MaximumClanRequiredLevel":10,"DefaultClanLevel":0})"},
    {"ClanBadgeConfig", 4, "BadgeID", "Shiny", R"({"Shiny":false})"},
    {"ClanBadgesConfig", 2, "DefaultBadgeConfig", "ClanBadges", R"({"ClanBadges":[]})"},
    {"SettingsConfig", 2, "PlayfabID", "PubnubID", R"({"PlayfabID":""})"},
    {"CameraConfig", 38, "TargetOffset", "PaddingBottom",
     R"({"Radius":10,"Polar":-1.58,"Elevation":0.6,"TargetEasing":5,"RadiusEasing":30,"LookAtOffsetEasing":30,
        "FOV":75,"FOVEasing":10,"OrthSize":10,"EasingDampner":0.1,"NearClip":0.05,"NearClipEasing":10,
        "MultiTargetMovementEasing":1,"PaddingLeft":5,"PaddingBottom":5})"},
    {"CameraShakeConfig", 9, "ShakeType", "MultiplyByTimeScale",
     R"({"ShakeType":"CameraMatrix","NumberOfShakes":2,"ShakeAmount":0.35,"RotationAmount":0.2,"Distance":0.1,
        "Speed":30,"Decay":0.2,"UiShakeModifier":1,"MultiplyByTimeScale":true})"},
    {"PortalsConfig", 16, "PortalCameraTypeDefault", "PortalCameraDefaultFarClippingPlane",
     R"({"PortalCameraTypeDefault":"Spline","PostCameraTeleportTransitionTime":0.8,"HightResDistancePercentage":20,
        "MediumResDistancePercentage":40,"RenderTextureMaxDistance":100,"PortalRecursionLimit":5,
        "RecursivePortalRenderingFrameRender":10,"LowQualityAngle":75,"PortalCameraDefaultFarClippingPlane":60})"},
    {"GraphicsConfig", 15, "AmbiantColor", "FogVerticalDistance",
     R"({"AmbiantColor":[0,0,0,0],"LightDirection":[120,100,10],"ShadowIntensity":0.6,"Fog":true,
        "FogColorHighDefault":[1,0,0,1],"FogStart":30,"FogEnd":80,"Skybox":false,"FogVerticalStart":-10})"},
    {"VisualsConfig", 16, "AmbiantColor", "ID", R"({"ID":"none","FogEnd":80})"},
    {"RenderTexturesConfig", 9, "HighQualityLevelScalingFactors", "BonusViewModelTextureSettings",
     R"({"EquipmentScreenTextureSettings":{"Width":0,"Height":0,"ScaleToQualitySetting":false}})"},
    {"UIColorConfig", 10, "PrimaryColor", "YellowButtonColor",
     R"({"PrimaryColor":[0.5,0.5,0.5,1],"SecondaryColor":[0,0,1,1],"PrimaryButtonColor":[0,1,1,1],
        "RedButtonColor":[1,0,0,1]})"},
    {"FlagsConfig", 2, "Flags", "UnknownFlag", R"({"Flags":{}})"},
    {"AudioConfig", 6, "UsingWinTheme", "DefaultSnapshot",
     R"({"UsingWinTheme":true,"TimeAfterLevelCompleteToPlayWinTheme":2,"WinThemeVolumePercentage":1,
        "WinThemeFadeOutTime":3})"},
    {"SoundConfig", 11, "PlayerOnly", "PurchaseItem",
     R"({"PlayerOnly":true,"RollOffMode":"Logarithmic","MaxDistance":50})"},
    {"DebugConfig", 52, "DrawCharacterAxisY", "DrawSimpleDoTargets",
     R"({"DrawCharacterAxisY":false,"DrawCameraAsMesh":false,"DrawSimpleDoTargets":false})"},
    {"LocalFeatureLocksConfig", 14, "SoftCurrency", "SecretTestApp",
     R"({"SoftCurrency":true,"HardCurrency":false,"PlayerLogin":false,"SocialFeatures":false,"Hats":true,
        "Outfits":true,"TestApp":false,"SecretTestApp":true})"},
    {"HoopConfig", 14, "BackboardSmashForce", "DoSlowMoOnShatter",
     R"({"BackboardSmashForce":10,"TimeToReachMaxBend":0.2,"MaxAngleToBendTo":15,"MaxAngleToBendToFever":30,
        "HoopSpringAmount":10,"HoopSpringVibrato":5,"MakeHoopFallOff":false})"},
    {"CannonConfig", 8, "CannonRotationDelay", "CanEnterCannonWhileTucked",
     R"({"CannonRotationDelay":1,"BaseRotateSpeed":0.5,"BarrelRotateSpeed":0.5,"BarrelTweenEaseType":"Unset",
        "BaseTweenEaseType":"Unset","RotateBarrelAndBaseAtSameTime":false,"CanEnterCannonWhileTucked":false})"},
    {"VesselConfig", 25, "Type", "UprightTorque",
     R"({"Type":"Coaster","AccelerationSpeed":10,"MaxSpeed":20,"ExtraGravity":5,"ExtraGravityOnGround":10,
        "FlipAxis":[0,1,0],"NoFlipAngularDrag":1,"DisplacementAmount":3,"WaterYDamping":0.2,"WaterAngularDrag":0.5,
        "UprightTorque":10})"},
    {"BikeVesselConfig", 32, "Type", "BikeUprightTorque",
     R"({"WheelStiffness":0.5,"SuspensionSpringyness":3500,"SuspensionDamper":200,"BrakeTorque":300})"},
    {"CartVesselConfig", 25, "Type", "UprightTorque", R"({"Type":"Coaster"})"},
    {"WormholeConfig", 8, "EntranceForceDuration", "TimeBeforeLoadingNextMap",
     R"({"EntranceForceDuration":3,"EntranceForceMode":"Acceleration","RotateForceMax":22,
        "AngularXDrivePositionDamper":50,"TimeBeforeShowZoneComplete":2,"TimeBeforeLoadingNextMap":5})"},
    {"TutorialLevelConfig", 20, "WithFlip", "SecondsBeforeStoppingTime",
     R"({"AngleToJump":13,"TimeBeforeFlip":0.4,"TimeBeforeDunk":1.5,"AngleToReleaseFlip":290,
        "HoldToFlipInstructions":"Hold down to flip!","ReleaseToJumpInstructions":"Release To jump",
        "UseTweeningToSlowDownTime":true,"SlowDownTimeScale":0.05,"TimeScaleTweenTime":0.1,
        "SecondsBeforeStoppingTime":0})"},
    {"TrajectoryPredictorConfig", 9, "LaunchAngle", "HoningTrajectories",
     R"({"LaunchAngle":2,"UsePredictor":false,"DrawType":"Line","CollidableLayers":0,"DistanceAlongSlideToLand":5,
        "AllPoints":[],"ScoutTrajectories":5,"HoningTrajectories":10})"},
    {"TrajectoryTracerConfig", 13, "TraceType", "Clear",
     R"({"TraceType":"Triangles","SegmentType":"Time","TimeBetweenSegments":0.1,"NumberOfAttemptsToShow":2,
        "FontSize":5})"},
    {"LevelMechanicFinder", 2, "LevelMechanicConfigs", "FallbackConfig",
     R"({"LevelMechanicConfigs":[],"FallbackConfig":null})"},
    {"LevelMechanicConfig", 3, "LevelType", "LevelMechanicProp", R"({"LevelType":"Basketball"})"},
    {"PrefabsConfig", 7, "CharacterPrefab", "WendleTrack", R"({"AiControllerPrefab":""})"},
    {"AnalyticsConfig", 6, "_trackEveryone", "_adjustEvents",
     R"({"_trackEveryone":false,"_maximumABPercentagePoolPerCohort":0,"_aBTestCohorts":[],
        "ControlGroupCohort":"control-group","_adjustAppToken":"","_adjustEvents":[]})"},
};

// Adds nothing to the base fixture, so assets come from its default data folder. The class gives
// these tests a suite name of their own.
class ConfigAssetDefaultsTest : public vb::test::EngineFixture {};

TEST_F(ConfigAssetDefaultsTest, AnEmptyFileGivesEveryClassItsDefaults) {
    for (const DefaultsCase& c : kDefaults) {
        // Adds the class name to failure messages, which would otherwise not tell which row of the
        // table was being checked.
        SCOPED_TRACE(c.type);
        std::unique_ptr<vb::DataAsset> asset = vb::TypeRegistry::CreateAsset(c.type);
        // A fatal failure leaves the whole test, so rows after the first unregistered class are
        // not checked until that one is mended.
        ASSERT_NE(asset, nullptr) << "not registered";
        Json empty = Json::object();
        vb::FieldIO reader = vb::FieldIO::Reader(empty, c.type);
        // No field is found in the empty object, so the members keep the values they were
        // constructed with. The reader must still be ok afterwards, which means that a missing
        // field is not an error.
        asset->Serialize(reader);
        EXPECT_TRUE(reader.ok());
        Json written;
        vb::FieldIO writer = vb::FieldIO::Writer(written);
        asset->Serialize(writer);
        // Fatal on purpose of order: the counts in the table are at least 1, so once this holds
        // there is a last element for the step back from end() below.
        ASSERT_EQ(written.size(), c.fieldCount);
        // Keys stay in the order they were written, not sorted by name. For GameConfig the first
        // is therefore PortalCamTestMode, although other names come before it in the alphabet.
        EXPECT_EQ(written.begin().key(), c.firstField);
        EXPECT_EQ((--written.end()).key(), c.lastField);
        Json expected = Json::parse(c.defaults);
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // Indexing a missing key would add it with a null value. A row that expects null, such
            // as MainCampaign in CampaignsConfig, would then pass although the field was never
            // written.
            ASSERT_TRUE(written.contains(it.key())) << it.key();
            // Equality is exact, with no tolerance, so a decimal default must be written as the
            // number that its text in the row parses to. Whole numbers may stand for float fields,
            // since JSON numbers compare by value: a row's 3 matches a written 3.0.
            EXPECT_EQ(written[it.key()], it.value()) << it.key();
        }
    }
}

TEST_F(ConfigAssetDefaultsTest, GivenFieldsAreReadAndMissingOnesKeepTheirDefaults) {
    auto player = vb::TypeRegistry::CreateAsset("PlayerConfig");
    // The map of countries takes an enum in either form: "China" by name and 0 by number, which is
    // US. The values given here differ from the defaults in the table, such as 61.5 against a
    // JumpForce of 50, so a field that was not read would show.
    Json source = Json::parse(R"({"JumpForce":61.5,"CharacterLayers":3840,"AINamesCountry":{"Lin":"China","Ava":0},
                                  "RotateForce":[1,2,3],"Flags":["us","gb"]})");
    vb::FieldIO reader = vb::FieldIO::Reader(source, "PlayerConfig");
    player->Serialize(reader);
    ASSERT_TRUE(reader.ok());
    // The registry returns the base type. The cast gives access to the fields and also shows that
    // the name really creates a PlayerConfig.
    auto* config = dynamic_cast<PlayerConfig*>(player.get());
    ASSERT_NE(config, nullptr);
    EXPECT_FLOAT_EQ(config->JumpForce, 61.5f);
    EXPECT_EQ(config->CharacterLayers, 3840);
    // at() throws for a missing name, so a lost entry fails the test instead of passing as a
    // default country.
    EXPECT_EQ(config->AINamesCountry.at("Lin"), AICountry::China);
    EXPECT_EQ(config->AINamesCountry.at("Ava"), AICountry::US);
    EXPECT_EQ(config->RotateForce, vb::Vector3(1, 2, 3));
    EXPECT_EQ(config->Flags.size(), 2u);
    // These last three are absent from the source. Their values are the defaults of 80, 15 and -1
    // that the table lists for PlayerConfig.
    EXPECT_FLOAT_EQ(config->MaxLean, 80.0f);
    EXPECT_FLOAT_EQ(config->HighInjuryMax, 15.0f);
    EXPECT_EQ(config->LandableLayers, -1);
}

TEST_F(ConfigAssetDefaultsTest, TheShippedDataLoadsWithoutProblems) {
    // Opened before anything is loaded and kept to the end, so the counts below include messages
    // from loading as well as from the later lookups.
    vb::LogCapture log;
    // Comparing with an empty list, rather than testing its size, prints the problems themselves
    // when the check fails.
    EXPECT_EQ(vb::AssetDatabase::CheckAll(), std::vector<std::string>{});
    // Needs its own check, because an unknown field is logged as a warning and is not among the
    // problems that CheckAll returns.
    EXPECT_EQ(log.Count("unknown field"), 0);
    ConfigFinder* finder = ConfigFinder::Instance();
    ASSERT_NE(finder, nullptr);
    CampaignsConfig* campaigns = finder->CampaignsConfig();
    ASSERT_NE(campaigns, nullptr);
    // The four campaigns are required in the shipped data, the development one included. In a
    // newly made CampaignsConfig these references can be null, so their presence depends on the
    // data file.
    for (CampaignLevelsConfig* campaign : {campaigns->MainCampaign, campaigns->TutorialCampaign,
                                           campaigns->BonusCampaign, campaigns->DevelopmentMainCampaign}) {
        // Fatal, since the lines below use the pointer to read the campaign's name and maps.
        ASSERT_NE(campaign, nullptr);
        EXPECT_GT(campaign->TotalLevels(), 0) << campaign->name();
        for (MapConfig* map : campaign->Maps) {
            ASSERT_NE(map, nullptr);
            // The count and the keys are separate fields of a map, so editing one without the
            // other makes them disagree. A map with a LevelCount of 5 must list 5 keys.
            EXPECT_EQ(map->LevelKeys.size(), static_cast<size_t>(map->LevelCount)) << map->name();
        }
    }
    // The default is false, so this holds only when the shipped file sets the field.
    EXPECT_TRUE(campaigns->MainCampaign->IsLoopable);
    // Duplicate IDs are reported through the log, so the result is read from there on the next
    // line.
    campaigns->ValidateCampaignIDs();
    EXPECT_EQ(log.Count("has non unique ID"), 0);
    // Every level type a shipped level can have resolves without the fallback's error.
    ASSERT_NE(finder->LevelMechanicFinder(), nullptr);
    // Basketball is the one type looked up here. A new level type used by shipped levels would
    // need a lookup of its own.
    LevelMechanicConfig* basketball = finder->LevelMechanicFinder()->FetchLevelMechanicConfig(LevelType::Basketball);
    ASSERT_NE(basketball, nullptr);
    EXPECT_NE(basketball->LevelMechanicCharacter, nullptr);
    // Placed last so that it covers loading, validation and the lookup above. If the lookup had
    // used the fallback, its error would be counted here even though the returned config is not
    // null.
    EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 0);
}

}  // namespace
}  // namespace Pellow::test
