/*
 * Runs the kit's whole object tree against fake services and a local backend, and checks what one
 * start stores and reports and what survives into the next. Start builds the tree and steps the
 * engine until the load event is recorded; Quit clears the state of the running process but keeps
 * the stored settings, so Start, Quit, Start plays two launches of the game. Tests that must act
 * before the first frame create the core by hand instead. The date comes from the fixture's clock,
 * which a test can move between launches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/StoredSettings.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/core/BrightloopSDK.h"
#include "kit/remoteconfig/BLOVRemoteConfig.h"
#include "kit/rest/BLSigningSecret.h"
#include "tests/kit/core/KitFixture.h"
#include "tests/kit/rest/LoopbackBackend.h"

namespace Brightloop::test {
namespace {

class KitCoreTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // The remote configuration asks a backend that has nothing to change.
        backend.server.Get(".*", [](const httplib::Request&, httplib::Response& res) { res.set_content("[]", "application/json"); });
        // The address and the signing secret are set before any test calls Start, so that the
        // remote configuration finds both when it makes its request.
        KitEndpoints::SetBackendUrl(backend.Origin());
        BLSigningSecret::Override("0123456789abcdef");
    }
    void TearDown() override {
        KitFixture::TearDown();
        BLSigningSecret::Reset();
    }
    // One start of the game: the kit's tree as the loading scene holds it, run until the tree completes.
    BLCore* Start() {
        vb::SceneFile::InstantiatePrefab("BrightloopKit");
        BLCore* core = vb::GameObject::FindObjectOfType<BLCore>();
        // Each turn sleeps 2 ms so that the request to the local backend can be answered on real
        // time, which gives at least 480 ms over 240 turns. The loop ends as soon as the load
        // event is recorded, and does not run at all if one is there already.
        for (int i = 0; i < 240 && gameAnalytics.CountDesign("SDKLoadComplete") == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            vb::Engine::Step();
        }
        vb::Engine::StepFrames(2);
        // The lookup is repeated after the frames when the first one, made straight after the
        // prefab was created, found no core.
        return core ? core : vb::GameObject::FindObjectOfType<BLCore>();
    }
    // The process ends: everything goes, the stored settings stay.
    void Quit() {
        // Requests still under way are waited for first, so that they do not run on into an engine
        // that has been reset.
        vb::WebClient::WaitAll(5.0f);
        vb::Engine::Reset();
        // Start waits for the load event by counting it, so an event left from this run would end
        // the next run's wait at once.
        gameAnalytics.ClearEvents();
        // These hold state for the whole process. The test process lives on across a Quit, so it
        // has to be cleared by hand to look like a new launch.
        BLFirebaseDependencyChecker::ResetForTests();
        BLOVRemoteConfig::ResetProcess();
        // The settings are added again after the reset, because the next Start needs them to bring
        // up the core and the remote configuration.
        AddSettings<BLMainSettings>("BLMainSettings", "bl_core", "SDK", "2.1.0");
        AddSettings<BLRemoteConfigSettings>("BLRemoteConfigSettings", "bl_remote_config", "RemoteConfig", "2.0.3");
    }

    // A member of the fixture, so the server outlives TearDown and every request made during the
    // test.
    test::LoopbackBackend backend;
};

TEST_F(KitCoreTest, TheFirstRunCountsOneSessionAndReportsTheHardwareTheSecondDoesNot) {
    BLCore* core = Start();
    EXPECT_EQ(vb::StoredSettings::GetInt("CurrentSessionNumber"), 1);
    EXPECT_EQ(vb::StoredSettings::GetString("dateFirstCo"), "03/07/2024 14:05:09");
    EXPECT_EQ(vb::StoredSettings::GetString("dateLastCo"), "03/07/2024 14:05:09");
    EXPECT_TRUE(core->IsFirstConnection());
    EXPECT_EQ(core->DaysSinceFirstConnection(), 0);
    EXPECT_EQ(core->DaysSinceLastConnection(), 0);
    ASSERT_EQ(gameAnalytics.CountDesign("HardwareInfo"), 1);
    // The reference points into the recorded events, so it is used only before Quit clears them.
    // The ASSERT above makes sure that there is an event to refer to.
    const vb::hosted::GAEvent& hardware = *gameAnalytics.FindDesign("HardwareInfo");
    EXPECT_TRUE(hardware.submitted);
    std::vector<std::string> names;
    for (auto& [k, v] : hardware.fields) names.push_back(k);
    std::vector<std::string> expected{"Type",           "Model",          "Name",           "SystemMemory",
                                      "GraphicsMemory", "ProcessorCount", "ProcessorFrequency"};
    // Comparing whole vectors checks the order of the fields as well as their names.
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(BrightloopSDK::IsInitialized());
    Quit();
    // From 03/07 14:05:09, 36 hours lead to 03/09 02:05:09. The calendar date moves by two, but
    // only one full span of 24 hours has passed, so the core reports 1.
    now = now.AddHours(36);
    core = Start();
    EXPECT_EQ(vb::StoredSettings::GetInt("CurrentSessionNumber"), 2);
    EXPECT_FALSE(core->IsFirstConnection());
    EXPECT_EQ(core->DaysSinceLastConnection(), 1) << "36 hours are one whole day";
    EXPECT_EQ(gameAnalytics.CountDesign("HardwareInfo"), 0);
    EXPECT_EQ(vb::StoredSettings::GetString("dateFirstCo"), "03/07/2024 14:05:09");
    EXPECT_EQ(vb::StoredSettings::GetString("dateLastCo"), "03/09/2024 02:05:09");
}

TEST_F(KitCoreTest, TheTreeReportsEachModuleOnceItHasCompleted) {
    Start();
    ASSERT_EQ(gameAnalytics.CountDesign("SDKLoadComplete"), 1);
    const vb::hosted::GAEvent* it = gameAnalytics.FindDesign("SDKLoadComplete");
    // Each entry is a module's version and whether it completed. The versions of the first two
    // match those given to AddSettings in Quit. The map is compared as a whole, so a module added
    // to or taken from the tree has to be changed here too.
    BLAnalytics::Fields expected{{"bl_core", "2.1.0:True"},
                                 {"bl_remote_config", "2.0.3:True"},
                                 {"bl_ov_remote_config", "1.0.0:True"},
                                 {"bl_user_consent", "1.0.0:True"},
                                 {"bl_gdpr", "1.0.0:True"},
                                 {"bl_custom_gdpr", "1.0.0:True"},
                                 {"bl_google_ump", "1.0.0:True"},
                                 {"bl_att_prepopup", "1.0.0:True"},
                                 {"bl_att", "1.0.0:True"},
                                 {"bl_device_att", "1.0.0:True"},
                                 {"bl_mediation", "1.0.0:True"},
                                 {"bl_applovin_max", "1.0.0:True"},
                                 {"bl_analytics", "1.0.0:True"},
                                 {"bl_game_analytics", "1.0.0:True"},
                                 {"bl_firebase", "1.0.0:True"},
                                 {"bl_mmp", "1.0.0:True"},
                                 {"bl_adjust", "1.0.0:True"},
                                 {"bl_facebook", "1.0.0:True"},
                                 {"bl_facebook_ltv_tracker", "1.0.0:True"},
                                 {"bl_ingameads", "1.0.0:True"},
                                 {"bl_google_immersive_ads", "1.0.0:True"},
                                 {"bl_adverty", "1.0.0:True"},
                                 {"bl_gadsme", "1.0.0:True"},
                                 {"bl_anzu", "1.0.0:True"}};
    EXPECT_EQ(it->fields, expected);
}

TEST_F(KitCoreTest, TheRemoteNoAdsSwitchesEveryFormatOffForThisRunOnly) {
    // The core is created alone here because the override and the subscription must be in place
    // before the first frame, and Start would already have run the frames.
    vb::GameObject* root = vb::GameObject::Create("Brightloop");
    BLCore* core = root->AddComponent<BLCore>();
    BLRemoteConfig::OverrideDefaultValue("BLNoAds", BLRemoteValue(int32_t{1}));
    int removed = 0;
    core->Callbacks().OnAdsRemoved.Subscribe([&] { ++removed; });
    vb::Engine::StepFrames(3);
    EXPECT_EQ(removed, 1);
    for (BLAdType t : AllAdTypes()) EXPECT_TRUE(BrightloopSDK::IsNoAd(t)) << vb::EnumToString(t);
    // The remote switch must leave no stored key. That is why the next launch, after Quit, finds
    // every format allowed again.
    for (BLAdType t : AllAdTypes()) EXPECT_FALSE(vb::StoredSettings::HasKey("no_ads" + vb::EnumToString(t)));
    Quit();
    core = Start();
    for (BLAdType t : AllAdTypes()) EXPECT_FALSE(core->IsNoAd(t));
}

TEST_F(KitCoreTest, RemovedFormatsAreStoredUntilRestored) {
    BLCore* core = Start();
    int removed = 0, restored = 0;
    core->Callbacks().OnAdsRemoved.Subscribe([&] { ++removed; });
    // An empty list stands for all formats: one call raises the event once and stores ten keys.
    core->RemoveAds({});
    EXPECT_EQ(removed, 1);
    int keys = 0;
    // Adds 1 for each key that starts with the prefix, since the comparison yields true only for a
    // match at position 0.
    for (const std::string& k : vb::StoredSettings::Keys()) keys += k.rfind("no_ads", 0) == 0;
    EXPECT_EQ(keys, 10);
    Quit();
    core = Start();
    EXPECT_TRUE(core->IsNoAd(BLAdType::Banner)) << "a stored switch outlives the run";
    // The core of the second launch is a new object, so the listener has to be added to this one.
    core->Callbacks().OnAdsRestored.Subscribe([&] { ++restored; });
    core->RestoreAds();
    EXPECT_EQ(restored, 1);
    for (BLAdType t : AllAdTypes()) EXPECT_FALSE(core->IsNoAd(t));
    for (const std::string& k : vb::StoredSettings::Keys()) EXPECT_NE(k.rfind("no_ads", 0), 0u) << k;
}

TEST_F(KitCoreTest, DeepLinksOfTheKitsSchemeAreAcceptedInAnyCase) {
    BLCore* core = Start();
    std::vector<std::string> seen;
    // The handler keeps the link as it was received, so the check below also shows that the
    // capitals survive although the scheme is matched without regard to case.
    core->Callbacks().BLDeeplinkActivated.Subscribe([&](const Uri& uri) { seen.push_back(uri.original); });
    vb::Application::deepLinkActivated().Invoke("BLSDK://qa?mode=1");
    vb::Application::deepLinkActivated().Invoke("https://example.com/");
    vb::Application::deepLinkActivated().Invoke("not a link");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "BLSDK://qa?mode=1");
}

TEST_F(KitCoreTest, AFirstStartDateThatDoesNotParseFallsBackToTheDeviceFormThenToNow) {
    vb::StoredSettings::SetInt("CurrentSessionNumber", 4);
    // This date is not in the month-first form the kit stores, but can still be read. From 1 March
    // to the clock's 7 March at the same time of day is exactly 6 days.
    vb::StoredSettings::SetString("dateFirstCo", "2024-03-01 14:05:09");
    vb::StoredSettings::SetString("dateLastCo", "garbage");
    vb::LogCapture log;
    BLCore* core = Start();
    // Read by the core for both dates, then by the remote configuration for its "first_opened".
    EXPECT_EQ(log.Count("Current date is not stored with InvariantCulture format!", vb::LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("String 'garbage' was not recognized as a valid DateTime.", vb::LogLevel::Error));
    EXPECT_EQ(core->DaysSinceFirstConnection(), 6);
    EXPECT_EQ(core->DaysSinceLastConnection(), 0) << "an unreadable date reads as now";
    // The stored count of 4 goes up by one for this launch, so dates that cannot be read do not
    // stop the session count.
    EXPECT_EQ(core->GetCurrentSessionNumber(), 5);
}

TEST_F(KitCoreTest, ARestartKeepsOneTreeAndCountsNoNewSession) {
    BLCore* core = Start();
    BLCore::Instance();
    // The core has to sit in the scene that outlives scene loads, or a return to the loading scene
    // would take it away.
    ASSERT_EQ(core->gameObject()->scene(), vb::SceneManager::dontDestroyOnLoadScene());
    // The loading scene comes back with its own copy of the tree.
    Start();
    // The load event of the first start is still recorded, so the second Start skips its wait and
    // runs only two frames. With these two more, the extra copy of the tree has four frames in
    // which to go.
    vb::Engine::StepFrames(2);
    EXPECT_EQ(vb::GameObject::FindObjectsOfType<BLCore>().size(), 1u);
    EXPECT_EQ(vb::GameObject::FindObjectsOfType<BLRemoteConfigManager>().size(), 1u);
    EXPECT_EQ(vb::StoredSettings::GetInt("CurrentSessionNumber"), 1);
    EXPECT_EQ(gameAnalytics.CountDesign("SDKLoadComplete"), 1);
}

TEST_F(KitCoreTest, AMalformedSettingsAssetIsRejectedAndTheCoreStaysOutOfTheTree) {
    // The data root is switched before the core is created, so that the core reads the malformed
    // settings on its first frames.
    vb::AssetDatabase::SetDataRoot(vb::test::FixturePath("kit/bad-settings"));
    vb::LogCapture log;
    vb::GameObject::Create("Brightloop")->AddComponent<BLCore>();
    vb::Engine::StepFrames(2);
    // The log must name both the file and the field at fault. The core then finds no settings at
    // all, which the next check shows.
    EXPECT_TRUE(log.Contains("BLMainSettings.json: field 'LogLevel'", vb::LogLevel::Error));
    EXPECT_TRUE(log.Contains("SDKSettings is null !", vb::LogLevel::Error));
    EXPECT_FALSE(vb::StoredSettings::HasKey("CurrentSessionNumber")) << "the core never registered or counted";
}

}  // namespace
}  // namespace Brightloop::test
