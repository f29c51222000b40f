/*
 * Covers how the MAX module starts the mediation SDK and what it passes on: retry and back-to-back
 * switches, consent flags, the SDK key and requests made too early. Each test sets remote values
 * or settings and may delay the fake SDK's answer with initializeAfter, then starts the kit and
 * reads the fake's recorded calls. Tests that loop over cases tear the fixture down and set it up
 * again for each case. Values meant for start-up must be set before Start, because the module
 * reads them there.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "tests/kit/monetisation/MediationFixture.h"

namespace Brightloop::test {
namespace {

using vb::hosted::FakeMediationSdk;

class MaxModuleTest : public MediationFixture {};

TEST_F(MaxModuleTest, AutoRetriesAreSwitchedOffForEveryUnitOnlyWhenTheRemoteSwitchSaysSo) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "default" : "switched off");
        TearDown();
        SetUp();
        Build();
        Units({"INT:0:ANDROID:i1", "RV:0:ANDROID:r1", "BN:0:ANDROID:b1", "MREC:0:ANDROID:m1", "APPOPEN:0:ANDROID:a1"});
        if (!on) Remote(BLMax::RC_AUTO_RETRY, BLRemoteValue(std::string("0")));
        // The half-second delay leaves a gap in which the first check can show that no unit
        // parameter is sent before the SDK has answered.
        sdk.initializeAfter = 0.5f;
        Start(1);
        EXPECT_EQ(sdk.CountCalls("SetAdUnitExtraParameter"), 0) << "not before the SDK is initialised";
        Run(1);
        // Five units of five formats are configured, so switching retries off makes five calls.
        // With the default there are none, and the parameter reads back as empty.
        EXPECT_EQ(sdk.CountCalls("SetAdUnitExtraParameter"), on ? 0 : 5);
        for (const char* id : {"i1", "r1", "b1", "m1", "a1"})
            EXPECT_EQ(sdk.AdUnitExtraParameter(id, "disable_auto_retries"), on ? "" : "true") << id;
        EXPECT_EQ(sdk.CountCalls("SetAdUnitExtraParameter INTER i1"), on ? 0 : 1);
        EXPECT_EQ(sdk.CountCalls("SetAdUnitExtraParameter BANNER b1"), on ? 0 : 1);
    }
}

TEST_F(MaxModuleTest, BackToBackOffNamesEveryUnitInContainerThenWaterfallOrder) {
    Build();
    // Given out of order on purpose. Interstitials come before rewarded in the result, and the
    // second field orders units of one format, so i1 with 0 precedes i2 with 1.
    Units({"RV:0:ANDROID:r1", "INT:1:ANDROID:i2", "INT:0:ANDROID:i1"});
    Remote(BLMax::RC_BACK_TO_BACK, BLRemoteValue(std::string("0")));
    Start();
    EXPECT_EQ(sdk.ExtraParameter("disable_b2b_ad_unit_ids"), "i1,i2,r1");
}

TEST_F(MaxModuleTest, TheSdksConsentFlagsFollowFullConsentAndOnlyFullConsentGivesTheUserId) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full consent" : "no full consent");
        TearDown();
        SetUp();
        // Must follow SetUp, which resets the consent.
        BLUserConsent::SetFullConsent(full);
        Build();
        Start();
        EXPECT_EQ(sdk.hasUserConsent(), full);
        EXPECT_EQ(sdk.doNotSell(), !full);
        EXPECT_EQ(sdk.userId(), full ? vb::SystemInfo::deviceUniqueIdentifier() : std::string());
        EXPECT_EQ(sdk.CountCalls("SetUserId"), full ? 2 : 0) << "at the start and at the consent's end";
    }
}

TEST_F(MaxModuleTest, AnSdkThatAnswersAfterTheWatchdogFailsAtFiveSecondsThenSucceedsAndOnlyThenLoads) {
    Build();
    Units({"INT:0:ANDROID:i1"});
    // Seven seconds is longer than the five-second watchdog, so the failure is reported first and
    // the real answer arrives afterwards.
    sdk.initializeAfter = 7.0f;
    std::vector<std::pair<bool, float>> reports;
    // Subscribed before Start so that neither report can be missed. Each is stored with its time,
    // so the order and the delay can both be checked.
    max->Callbacks().OnInitialized.Subscribe([&](bool ok) { reports.emplace_back(ok, vb::Time::time()); });
    Start(1);
    float start = vb::Time::time();
    Run(8);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FALSE(reports[0].first);
    EXPECT_NEAR(reports[0].second - start, 5.0f, 0.3f);
    EXPECT_TRUE(reports[1].first);
    EXPECT_NEAR(reports[1].second - start, 7.0f, 0.1f);
    EXPECT_EQ(max->GetInitializationStatus(), InitializationStatus::COMPLETED);
    ASSERT_FALSE(sdk.loadCalls.empty());
    // The first load must wait for the real answer at about 7 s. A load begun on the watchdog's
    // report at 5 s would fail here.
    EXPECT_GE(sdk.loadCalls.front().time - start, 6.9);
}

TEST_F(MaxModuleTest, AShowAskedBeforeTheSdkIsUpIsServedOnceItIs) {
    Build();
    Units({"INT:0:ANDROID:i1"});
    sdk.initializeAfter = 1.0f;
    Start(1);
    std::vector<bool> answers;
    BLMediation::ShowInterstitial("early", [&](bool r) { answers.push_back(r); });
    EXPECT_EQ(sdk.CountCalls("ShowAd"), 0);
    // Still short of the one-second answer, so the request must be held with its callback not yet
    // called.
    Run(0.9f);
    EXPECT_TRUE(answers.empty()) << "deferred, not refused";
    Run(2);
    // Served at the initialisation: the loads had only just begun, so nothing showed, and it said so.
    EXPECT_EQ(answers, (std::vector<bool>{false}));
}

TEST_F(MaxModuleTest, TheSdkKeyIsGivenToTheSdkButNeverWrittenToTheLog) {
    // Set before Build, and the log capture also opens before it, so the whole start-up is
    // searched for the key.
    maxSettings->maxSdkKey = "k3y-for-this-build-only_0123456789";
    vb::LogCapture log;
    Build();
    Start();
    EXPECT_TRUE(sdk.hasSdkKey());
    // The fake records that a key was given, not its text. The loop below confirms that none of
    // its recorded calls contains the key.
    EXPECT_EQ(sdk.CountCalls("SetSdkKey (given)"), 1);
    EXPECT_FALSE(log.Contains("k3y-for-this-build-only"));
    for (const std::string& c : sdk.calls()) EXPECT_EQ(c.find("k3y"), std::string::npos);
}

TEST_F(MaxModuleTest, ADamagedSettingsAssetIsRejectedNamingFileAndFieldAndNothingWaitsForTheModule) {
    struct Case {
        const char* file;
        const char* text;
        const char* field;
    };
    // Each text is valid JSON with one bad value: a number where the key's text belongs, and a
    // word that is not a banner position.
    const Case cases[] = {
        {"BLApplovinMaxSettings", R"({"maxSdkKey": 5})", "maxSdkKey"},
        {"BLMediationSettings", R"({"BannerPosition": "Sideways"})", "BannerPosition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TearDown();
        SetUp();
        // The process id in the folder name keeps test processes running at the same time from
        // sharing files.
        auto root = std::filesystem::temp_directory_path() / ("vb-mediation-assets-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "config" / "Brightloop");
        std::ofstream(root / "config" / "Brightloop" / (std::string(c.file) + ".json")) << c.text;
        // Only the damaged asset comes from files; the kit's others are made here.
        vb::AssetDatabase::SetDataRoot(root.string());
        AddSettings<BLMainSettings>("BLMainSettings", "bl_core", "SDK", "2.1.0");
        AddSettings<BLRemoteConfigSettings>("BLRemoteConfigSettings", "bl_remote_config", "RemoteConfig", "2.0.3");
        // Makes just the undamaged one of the two assets in code, so the damaged one has to come
        // from its file.
        if (std::string(c.file) != "BLMediationSettings")
            AddSettings<BLMediationSettings>("BLMediationSettings", "bl_mediation", "Mediation", "1.0.0");
        else
            AddSettings<BLApplovinMaxSettings>("BLApplovinMaxSettings", "bl_applovin_max", "ApplovinMax", "1.0.0");
        vb::LogCapture log;
        Build();
        Start();
        Run(6);
        std::string path = (root / "config" / "Brightloop" / (std::string(c.file) + ".json")).string();
        bool named = false;
        // The path and the field must stand in the same error entry. Other errors may be logged
        // too, so one match is enough.
        for (const vb::LogEntry& e : log.Entries())
            named |= e.level == vb::LogLevel::Error && e.text.find(path) != std::string::npos &&
                     e.text.find(c.field) != std::string::npos;
        EXPECT_TRUE(named) << "the error names the file and the field";
        EXPECT_EQ(BLMax::Status(), InitializationStatus::COMPLETED) << "the start-up does not wait for it";
        EXPECT_EQ(sdk.CountCalls("InitializeSdk"), 0) << "the SDK was never started";
        // The checks above do not abort the test when they fail, so this clean-up is still
        // reached.
        std::filesystem::remove_all(root);
    }
}

}  // namespace
}  // namespace Brightloop::test
