/*
 * Drives the ad/offer manager frame by frame against a scripted mediation SDK and either the
 * shipped ad/offer service or a fake one. The usual path is to make a manager, raise the remote
 * configuration's finish by hand and step two frames so the service's answer arrives. After that
 * the manager either loads and shows interstitials itself or only reports mediation's events to
 * the service. Results are read from the service's recorded calls, the captured log and the
 * settings the fixture collects. A test that wants the fake declares it before making the manager,
 * because nothing hands it over explicitly.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "hosted/AdOfferSdk.h"
#include "liveops/MeticaManager.h"
#include "tests/kit/monetisation/MediationFixture.h"

namespace Pellow::test {
namespace {

using Brightloop::BLAdType;
using Brightloop::BLMediation;
using Brightloop::BLRemoteConfig;
using vb::hosted::AdFormat;
using vb::hosted::AdOfferSdk;
using vb::hosted::FakeAdOfferSdk;
using vb::hosted::MediationAdInfo;
using vb::hosted::MediationErrorInfo;

// The ad/offer layer over the kit's mediation branch (built, not started) and the shipped or a
// scripted ad/offer service. The kit's remote configuration finishing is raised by hand.
class MeticaManagerTest : public Brightloop::test::MediationFixture {
protected:
    // The mediation branch is built but not started, so a test raises its events itself. The
    // settings listener only collects copies and never alters the manager's record.
    void SetUp() override {
        MediationFixture::SetUp();
        Build();
        settingsSeen.clear();
        MeticaManager::OnAdSettingsUpdated.Subscribe([this](const AdSettings& s) { settingsSeen.push_back(s); });
    }
    void TearDown() override {
        // The shipped service is one shared instance, so calls recorded by one test would
        // otherwise be counted in the next. The list is emptied before the base fixture takes the
        // rest down.
        AdOfferSdk::Instance().ClearCalls();
        MediationFixture::TearDown();
    }
    // A manager past its first frame.
    MeticaManager* MakeManager() {
        auto* m = vb::GameObject::Create("MeticaManager")->AddComponent<MeticaManager>();
        vb::Engine::Step();
        return m;
    }
    // The kit's remote configuration has finished; the service answers on the next frame.
    static void RemoteConfigFinished() {
        BLRemoteConfig::Callbacks().OnInitialized.Invoke(true);
        vb::Engine::StepFrames(2);
    }

    // One entry for each raise of OnAdSettingsUpdated, in order, so the size doubles as a count of
    // raises.
    std::vector<AdSettings> settingsSeen;
};

// No fake is declared here, so the calls reach the shipped service.
TEST_F(MeticaManagerTest, ShippedTheServiceKeepsAdsOffAndTheFetchFails) {
    vb::LogCapture log;
    MeticaManager* m = MakeManager();
    // A known value is set before the fetch, so the later check for 30 shows that a failed fetch
    // did not touch the record.
    m->adSettings().IS_cooldown = 30;
    RemoteConfigFinished();
    m->FetchSmartConfig();
    vb::Engine::StepFrames(2);
    EXPECT_FALSE(MeticaManager::IsMeticaAdsEnabled());
    EXPECT_TRUE(log.Contains("KT: Remote config initialized"));
    EXPECT_TRUE(log.Contains("KT: IsMeticaAdsEnabled: False"));
    EXPECT_TRUE(log.Contains("KT: Unique User ID: ***"));
    EXPECT_FALSE(log.Contains(vb::SystemInfo::deviceUniqueIdentifier())) << "the device's id stays out of the log";
    // The service still receives the real id; only the log line carries the masked form.
    EXPECT_EQ(AdOfferSdk::Instance().userId(), vb::SystemInfo::deviceUniqueIdentifier());
    EXPECT_TRUE(settingsSeen.empty());
    EXPECT_EQ(m->adSettings().IS_cooldown, 30);
    // Nothing is ready there, so the routing's requests stay with mediation.
    EXPECT_FALSE(MeticaManager::IsInterstitialReady());
    // The load is asked for although adverts are off. A count of zero shows the manager held it
    // back rather than the service ignoring it.
    MeticaManager::LoadInterstitial();
    EXPECT_EQ(AdOfferSdk::Instance().CountCalls("LoadInterstitial"), 0);
}

// The fake's enabled flag keeps its default here, and the assertion below confirms that this
// leaves the manager disabled while its reporting subscriptions are in place.
TEST_F(MeticaManagerTest, DisabledItReportsOnlyMediationInterstitialsToTheService) {
    FakeAdOfferSdk service;
    MakeManager();
    RemoteConfigFinished();
    ASSERT_FALSE(MeticaManager::IsMeticaAdsEnabled());
    struct Case {
        BLAdType format;
        int attempts;
    };
    // The unit id is the same in all three cases, so the format alone decides whether an attempt
    // is reported. Clearing the calls for each case keeps one count from leaking into the next.
    for (Case c : {Case{BLAdType::Interstitial, 1}, Case{BLAdType::Rewarded, 0}, Case{BLAdType::Banner, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.format));
        service.ClearCalls();
        BLMediation::Callbacks().OnLoadRequested.Invoke(c.format, "unit-7");
        EXPECT_EQ(service.CountCalls("NotifyAdLoadAttempt unit-7"), c.attempts);
    }
    service.ClearCalls();
    vb::LogCapture log;
    MediationAdInfo ad;
    ad.adUnitId = "int";
    ad.networkName = "Fake";
    ad.placement = "default";
    ad.revenue = 0.25;
    // The SDK's interstitial events are raised directly, so no advert has to be loaded or shown to
    // test the reporting.
    auto& ev = sdk.Events(AdFormat::Interstitial);
    ev.OnAdLoaded.Invoke("int", ad);
    MediationErrorInfo error;
    error.message = "No Fill";
    ev.OnAdLoadFailed.Invoke("int", error);
    // The paid-revenue event is the one passed on as a successful show, which is why
    // NotifyAdShowSuccess comes third in the list below.
    ev.OnAdRevenuePaid.Invoke("int", ad);
    EXPECT_EQ(service.calls(), (std::vector<std::string>{"NotifyAdLoadSuccess int", "NotifyAdLoadFailure int No Fill",
                                                          "NotifyAdShowSuccess int"}));
    EXPECT_TRUE(log.Contains("KT: Interstitial revenue paid - AdUnit: int, Revenue: 0.25, Network: Fake"));
    // A rewarded format's own events are not followed.
    sdk.Events(AdFormat::Rewarded).OnAdLoaded.Invoke("rv", ad);
    // Still the three interstitial calls from above; the rewarded load added none.
    EXPECT_EQ(service.calls().size(), 3u);
}

// Delays start at 2 s, double up to 64 s and then stay there. The attempt counter that drives them
// goes back to 0 when a load succeeds.
TEST_F(MeticaManagerTest, EnabledFailedLoadsRetryWithADoublingDelayAndASuccessResetsIt) {
    FakeAdOfferSdk service;
    service.enabled = true;
    service.loadsFill = false;
    MeticaManager* m = MakeManager();
    RemoteConfigFinished();
    ASSERT_TRUE(MeticaManager::IsMeticaAdsEnabled());
    MeticaManager::LoadInterstitial();
    // Failures at once; each reload waits its delay. Seven failures: 2+4+8+16+32+64 s, then the seventh.
    Run(2 + 4 + 8 + 16 + 32 + 64 + 0.5f);
    // The first six delays add up to 126 s, and the extra half second leaves room for the frames
    // between a load and its answer. The seventh failure falls near 126 s and notes a second 64,
    // which has not run out yet.
    EXPECT_EQ(m->retryDelays(), (std::vector<float>{2, 4, 8, 16, 32, 64, 64}));
    service.loadsFill = true;
    // Long enough for the pending 64 s reload to fire. That reload now fills, so no new request is
    // made by the test.
    Run(64.5f);
    EXPECT_EQ(m->interstitialRetryAttempt(), 0);
    EXPECT_TRUE(MeticaManager::IsInterstitialReady());
    service.loadsFill = false;
    MeticaManager::LoadInterstitial();
    // Time enough for the failure to be noted but well short of the 2 s reload, so the last entry
    // is the first delay of the new series.
    Run(0.2f);
    EXPECT_EQ(m->retryDelays().back(), 2.0f) << "a success starts the delays again";
}

// Closing a shown interstitial is what requests the next one, so one show keeps the stock filled
// without a further call from the game.
TEST_F(MeticaManagerTest, EnabledAShownInterstitialLoadsTheNextWhenClosed) {
    FakeAdOfferSdk service;
    service.enabled = true;
    MakeManager();
    RemoteConfigFinished();
    MeticaManager::LoadInterstitial();
    Run(0.1f);
    ASSERT_TRUE(MeticaManager::IsInterstitialReady());
    vb::LogCapture log;
    service.ClearCalls();
    MeticaManager::ShowInterstitial();
    Run(0.1f);
    EXPECT_TRUE(log.Contains("KT: Interstitial shown: metica-int"));
    EXPECT_TRUE(log.Contains("KT: Interstitial closed"));
    // The list is compared whole, so a second load or a load before the show would fail it too.
    EXPECT_EQ(service.calls(), (std::vector<std::string>{"ShowInterstitial", "LoadInterstitial"}));
    // With nothing ready the show is not passed on.
    service.interstitialReady = false;
    service.ClearCalls();
    MeticaManager::ShowInterstitial();
    EXPECT_TRUE(service.calls().empty());
}

// The service is enabled but its start fails, and the failure wins: adverts count as off.
TEST_F(MeticaManagerTest, AFailedStartKeepsEverythingWithMediation) {
    FakeAdOfferSdk service;
    service.enabled = true;
    service.initFails = true;
    MakeManager();
    RemoteConfigFinished();
    EXPECT_FALSE(MeticaManager::IsMeticaAdsEnabled());
    // In the disabled but started case the same event produces one NotifyAdLoadAttempt; here it
    // must produce none.
    BLMediation::Callbacks().OnLoadRequested.Invoke(BLAdType::Interstitial, "int");
    EXPECT_EQ(service.CountCalls("NotifyAdLoadAttempt"), 0) << "no subscriptions after a failed start";
}

// A fetched text is applied whole or not at all. Members it leaves out keep their present value,
// and unknown members are ignored.
TEST_F(MeticaManagerTest, AdSettingsApplyOntoTheRecordAndBadTextsChangeNothing) {
    struct Case {
        const char* what;
        // Without a value the service's answer has no ad_settings entry, which differs from a
        // request that fails.
        std::optional<std::string> text;
        bool fails;
        bool raised;
        AdSettings expected;
    };
    const AdSettings start{30, 3, 2, false};
    // {"IS_cooldown": 45} on the start record 30, 3, 2, false gives 45, 3, 2, false. Zeros are
    // accepted as values, and an empty object still raises the event. In the text-for-a-number
    // case the 9 is valid, yet show_IS_every_Y stays 2 because the other member is bad. 4294967296
    // is 2 to the power 32, which would become 0 if it were cut to 32 bits.
    const Case cases[] = {
        {"only the cooldown", std::string(R"({"IS_cooldown": 45})"), false, true, {45, 3, 2, false}},
        {"all four and an unknown member", std::string(R"({"IS_cooldown":0,"show_IS_at_level_X":5,"show_IS_every_Y":0,"reset_cooldown_rwrd":true,"x":1})"),
         false, true, {0, 5, 0, true}},
        {"an empty object", std::string("{}"), false, true, start},
        {"not JSON", std::string("IS_cooldown=45"), false, false, start},
        {"an array", std::string("[45]"), false, false, start},
        {"a text for a number", std::string(R"({"IS_cooldown": "45", "show_IS_every_Y": 9})"), false, false, start},
        {"a fraction", std::string(R"({"IS_cooldown": 4.5})"), false, false, start},
        {"beyond 32 bits", std::string(R"({"show_IS_at_level_X": 4294967296})"), false, false, start},
        {"a number for the flag", std::string(R"({"reset_cooldown_rwrd": 1})"), false, false, start},
        {"no ad_settings entry", std::nullopt, false, false, start},
        {"the request fails", std::string(R"({"IS_cooldown": 45})"), true, false, start},
    };
    FakeAdOfferSdk service;
    MeticaManager* m = MakeManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settingsSeen.clear();
        // One manager serves all cases, so the record is put back before each fetch; otherwise a
        // case would start from the previous one's result.
        m->adSettings() = start;
        service.adSettings = c.text;
        service.configurationFails = c.fails;
        vb::LogCapture log;
        m->FetchSmartConfig();
        // The answer is handled inside the engine's frame, so a parsing error that escaped would
        // surface here and not at the fetch call.
        EXPECT_NO_THROW(vb::Engine::StepFrames(2));
        EXPECT_EQ(settingsSeen.size(), c.raised ? 1u : 0u);
        const AdSettings& s = m->adSettings();
        EXPECT_EQ(s.IS_cooldown, c.expected.IS_cooldown);
        EXPECT_EQ(s.show_IS_at_level_X, c.expected.show_IS_at_level_X);
        EXPECT_EQ(s.show_IS_every_Y, c.expected.show_IS_every_Y);
        EXPECT_EQ(s.reset_cooldown_rwrd, c.expected.reset_cooldown_rwrd);
        if (c.raised) {
            // The listener gets the merged record, not just what was sent: for the empty object it
            // sees the 30 that was already there.
            EXPECT_EQ(settingsSeen[0].IS_cooldown, c.expected.IS_cooldown);
        } else {
            // The two messages are summed because either may give the reason, but exactly one line
            // must appear.
            EXPECT_EQ(log.Count("KT: FetchSmartConfig failed") + log.Count("KT: FetchSmartConfig ad_settings ignored"), 1)
                << "a fetch that changes nothing says why";
        }
    }
    // The calls are not cleared between cases, so the total shows that each case asked the service
    // once, the failing ones included.
    EXPECT_EQ(service.CountCalls("GetConfigurations ad_settings"), static_cast<int>(std::size(cases)));
}

TEST_F(MeticaManagerTest, ASecondManagerNeitherStartsNorFetches) {
    FakeAdOfferSdk service;
    MeticaManager* first = MakeManager();
    MeticaManager* second = MakeManager();
    EXPECT_EQ(MeticaManager::Instance(), first);
    int finishes = 0;
    // The kit may raise its own finish as well, so the test counts the real number of finishes and
    // compares starts with that, not with a fixed 2.
    BLRemoteConfig::Callbacks().OnInitialized.Subscribe([&](bool) { ++finishes; });
    service.ClearCalls();
    // Each finish of the kit's remote configuration (the kit's own and these) starts the first manager
    // once, and the second never.
    RemoteConfigFinished();
    RemoteConfigFinished();
    EXPECT_GE(finishes, 2);
    EXPECT_EQ(service.CountCalls("InitializeAds"), finishes);
    first->FetchSmartConfig();
    vb::Engine::Step();
    EXPECT_EQ(service.CountCalls("GetConfigurations"), 1);
    // Removing the surplus manager must not clear the shared instance, which still belongs to the
    // first.
    vb::Destroy(second->gameObject());
    vb::Engine::Step();
    EXPECT_EQ(MeticaManager::Instance(), first);
}

TEST_F(MeticaManagerTest, LoggingOperationsSendTheirPayloads) {
    FakeAdOfferSdk service;
    MeticaManager* m = MakeManager();
    m->LogLevelStart(4);
    m->LogLevelComplete(4);
    m->LogLevelFail(5);
    // The arguments are level, coins and stars in that order, so 6, 120, 3 becomes
    // {"level":6,"coins":120,"stars":3}.
    m->UpdatePlayerProgress(6, 120, 3);
    // The offer comes first here, but the recorded call has the placement first.
    m->LogOfferDisplay("offer-1", "shop");
    EXPECT_EQ(service.calls(), (std::vector<std::string>{
                                   R"(LogCustomEvent start_level {"level":4})",
                                   R"(LogCustomEvent completed_level {"level":4})",
                                   R"(LogCustomEvent fail_level {"level":5})",
                                   R"(UpdateUserState {"level":6,"coins":120,"stars":3})",
                                   "LogOfferImpression shop offer-1",
                               }));
    m->useTestSdkIds = true;
    // The index counts from zero, so 2 selects the third test id, the one ending in 3.
    m->testSdkIdIndex = 2;
    // Called directly, with no remote configuration finish raised in this test; the chosen id
    // replaces the device's.
    m->InitAds();
    EXPECT_EQ(service.userId(), "test-sdk-0000000003");
}

}  // namespace
}  // namespace Pellow::test
