/*
 * Checks what stands between a request for an advert and the mediation SDK. A banner request must
 * pass the two configuration flags, then mediation's readiness, then the mediation call itself;
 * only after that is it announced as displayed and its action remembered. The analytics service
 * reads that remembered action when it reports a level retry. The tests that need mediation start
 * it, call the service's Init and then ask for adverts, while the fixture counts the displayed and
 * closed announcements.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/Screen.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/ConfigFinder.h"
#include "liveops/AnalyticsService.h"
#include "liveops/MonetizationService.h"
#include "tests/kit/monetisation/MediationFixture.h"
#include "tests/support/RecordingAnalytics.h"

namespace Pellow::test {
namespace {

using Brightloop::BLMediationManager;

// The monetization service over the kit's mediation branch on a scripted SDK with one banner unit.
class MonetizationServiceTest : public Brightloop::test::MediationFixture {
protected:
    // Mediation is built here but not started, because several tests need to choose how the SDK
    // starts before calling Start.
    void SetUp() override {
        MediationFixture::SetUp();
        AnalyticsService::ResetForTests();
        config = ConfigFinder::Instance()->MonetizationConfig();
        // The configuration object is shared beyond this fixture, so its two flags are remembered
        // before they are forced on.
        adsWere = config->ShowAds;
        bannersWere = config->ShowBannerAds;
        config->ShowAds = true;
        config->ShowBannerAds = true;
        Build();
        Units({"BN:0:ANDROID:bn"});
        service = vb::GameObject::Create("Monetization")->AddComponent<MonetizationService>();
        service->OnBannerAdDisplayed.Subscribe([this] { ++displayed; });
        service->OnBannerAdClosed.Subscribe([this] { ++closed; });
    }
    // Puts back everything shared that a test may have changed: the advert flags, the screen
    // density and the analytics service. Without this a later test would run with another one's
    // settings.
    void TearDown() override {
        config->ShowAds = adsWere;
        config->ShowBannerAds = bannersWere;
        vb::Screen::Reset();
        MediationFixture::TearDown();
        AnalyticsService::ResetForTests();
    }
    // Counts from the start of the test, so a test with several cases compares the number before
    // and after.
    int BannerShows() const { return sdk.CountCalls("ShowBanner"); }

    // Borrowed from the configuration finder and never freed here; writes to it are seen by the
    // service at its next request.
    MonetizationConfig* config = nullptr;
    bool adsWere = false, bannersWere = false;
    MonetizationService* service = nullptr;
    // Raised by the service's own events, separately from the calls the SDK receives, so the two
    // can be compared.
    int displayed = 0, closed = 0;
};

TEST_F(MonetizationServiceTest, TheBannerNeedsAdvertsBannersAndReadyMediation) {
    struct Case {
        bool ads, banners;
        bool shown;
    };
    Start();
    // Start only begins the work; frames have to pass before the manager reports that it is ready.
    ASSERT_TRUE(RunUntil([] { return BLMediationManager::Instance()->IsInitialized(); }));
    service->Init();
    ASSERT_TRUE(service->IsInitialized());
    // The accepted case has to come last. A shown banner leaves its state and action behind, and
    // the refused cases expect false and an empty action.
    for (Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.ads) + std::to_string(c.banners));
        config->ShowAds = c.ads;
        config->ShowBannerAds = c.banners;
        displayed = 0;
        int before = BannerShows();
        service->ShowBannerAd("Begin Game");
        vb::Engine::Step();
        EXPECT_EQ(BannerShows() - before, c.shown ? 1 : 0);
        EXPECT_EQ(displayed, c.shown ? 1 : 0);
        EXPECT_EQ(service->BannerAdDisplayed(), c.shown);
        EXPECT_EQ(service->LastAdCheckedFromAction(), c.shown ? "Begin Game" : "");
    }
    // The action of the last accepted banner is what a retry reports, whatever interstitial came since.
    service->ShowInterstitialAd("Failed Screen");
    // Only an accepted banner writes this value, so the interstitial's "Failed Screen" does not
    // replace it.
    EXPECT_EQ(service->LastAdCheckedFromAction(), "Begin Game");
    // Hiding always hides and says so.
    service->HideBannerAd();
    service->HideBannerAd();
    // The second hide finds no banner on display and still raises the event, so listeners must
    // cope with repeated closes.
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(service->BannerAdDisplayed());
}

// Follows the remembered action into the analytics event, through three retries: before any
// banner, after an accepted one and after a refused one.
TEST_F(MonetizationServiceTest, ARetryReportsTheLastAcceptedBannersActionNotTheInterstitials) {
    RecordingAnalyticsPlatform recorder;
    RecordingAnalyticsPlatform::EnsureService();
    Start();
    ASSERT_TRUE(RunUntil([] { return BLMediationManager::Instance()->IsInitialized(); }));
    // A retry before the service's Init is still sent, with an empty location instead of being
    // dropped.
    AnalyticsService::TrackLevelRetry();
    EXPECT_EQ(recorder.Last("Level Retry")->Text("Restart Button Location"), "") << "no banner asked for yet";
    service->Init();
    service->ShowBannerAd("Begin Game");
    service->ShowInterstitialAd("Failed Screen");
    AnalyticsService::TrackLevelRetry();
    const auto* retry = recorder.Last("Level Retry");
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->Text("Restart Button Location"), "Begin Game");
    // A banner the mediation refuses leaves the last accepted action in place.
    service->SetBannerMediation([](const std::string&) { throw std::runtime_error("no banner view"); });
    service->ShowBannerAd("Another Action");
    AnalyticsService::TrackLevelRetry();
    // The refused banner's "Another Action" must not appear, since the action is stored only once
    // mediation has taken the request.
    EXPECT_EQ(recorder.Last("Level Retry")->Text("Restart Button Location"), "Begin Game");
    // Last returns the newest event, so this count shows that each of the three checks looked at
    // its own retry and not at an older one.
    EXPECT_EQ(recorder.Count("Level Retry"), 3);
}

TEST_F(MonetizationServiceTest, MediationReadyAfterInitStillLetsTheNextBannerThrough) {
    // Without a delay the fake SDK never finishes starting by itself; FinishInitialization does it
    // at the chosen moment.
    sdk.initializeAfter = std::nullopt;
    Start();
    service->Init();
    ASSERT_FALSE(service->IsInitialized());
    service->ShowBannerAd("Begin Game");
    EXPECT_EQ(displayed, 0) << "dropped while mediation is not ready";
    EXPECT_EQ(service->LastAdCheckedFromAction(), "");
    sdk.FinishInitialization();
    // Init is not called a second time: the service notices the late start from its first Init.
    ASSERT_TRUE(RunUntil([this] { return service->IsInitialized(); }));
    service->ShowBannerAd("Begin Game");
    vb::Engine::Step();
    // One announcement in total. The banner refused earlier was dropped, not queued, or there
    // would be two.
    EXPECT_EQ(displayed, 1);
    EXPECT_EQ(BannerShows(), 1);
}

TEST_F(MonetizationServiceTest, TheSdkModulesStartCountsWhenTheManagerStaysUnfinished) {
    // An optional child of the manager failing leaves the manager unfinished while the SDK module has
    // started: its report is enough. The manager's own command slot is left as it was.
    sdk.initializeAfter = std::nullopt;
    Start();
    // Remembered so the check after Init can show that the service did not take over or clear the
    // manager's command.
    const bool slotWasSet = manager->Callbacks().InitializeAds.IsSet();
    service->Init();
    EXPECT_EQ(manager->Callbacks().InitializeAds.IsSet(), slotWasSet);
    ASSERT_FALSE(service->IsInitialized());
    // The module's report is raised by hand, first as a failure and then as a success; only the
    // success makes the service ready.
    max->Callbacks().OnInitialized.Invoke(false);
    EXPECT_FALSE(service->IsInitialized()) << "a failed start is not readiness";
    max->Callbacks().OnInitialized.Invoke(true);
    ASSERT_TRUE(service->IsInitialized());
    // The service is ready while the manager is not, so either source on its own is enough.
    EXPECT_FALSE(manager->IsInitialized());
    service->ShowBannerAd("Begin Game");
    EXPECT_EQ(displayed, 1);
    EXPECT_EQ(service->LastAdCheckedFromAction(), "Begin Game");
}

TEST_F(MonetizationServiceTest, ABannerRequestThatThrowsIsReportedAndCountsAsNothing) {
    RecordingAnalyticsPlatform recorder;
    RecordingAnalyticsPlatform::EnsureService();
    Start();
    ASSERT_TRUE(RunUntil([] { return BLMediationManager::Instance()->IsInitialized(); }));
    service->Init();
    // Replaces the step that passes the banner to mediation, so the failure happens after all the
    // gates have been passed.
    service->SetBannerMediation([](const std::string&) { throw std::runtime_error("banner view gone"); });
    vb::LogCapture log;
    // The exception must be caught inside this call. It ends up as an error in the log and as an
    // analytics event naming the place and the text, and nothing is counted as shown.
    service->ShowBannerAd("Begin Game");
    EXPECT_TRUE(log.Contains("banner view gone", vb::LogLevel::Error));
    const auto* event = recorder.Last("Mg Exception");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->Text("Location"), "ShowBannerAd");
    EXPECT_EQ(event->Text("Exception"), "banner view gone");
    EXPECT_EQ(displayed, 0);
    EXPECT_FALSE(service->BannerAdDisplayed());
    EXPECT_EQ(service->LastAdCheckedFromAction(), "");
}

TEST_F(MonetizationServiceTest, TheBannerHeightFollowsTheScreensDensity) {
    // The height is 50 units at 160 dots per inch and grows in proportion: 320 / 160 * 50 = 100,
    // and 480 / 160 * 50 = 150. Mediation is not started, so the height does not depend on it.
    for (auto [dpi, height] : {std::pair{320.0f, 100.0f}, std::pair{480.0f, 150.0f}, std::pair{160.0f, 50.0f}}) {
        vb::Screen::SetDpi(dpi);
        EXPECT_FLOAT_EQ(service->GetBannerAdHeight(), height) << dpi;
    }
}

TEST_F(MonetizationServiceTest, WithAdvertsOffARewardIsGrantedAtOnceAndNothingIsShown) {
    config->ShowAds = false;
    Start();
    std::vector<bool> answers;
    service->ShowRewardedAd("Failed Screen Skip", [&](bool ok) { answers.push_back(ok); });
    // A reward request without a callback has to be accepted too; there is simply nobody to tell.
    service->ShowRewardedAd("Level Complete Skip", nullptr);
    service->ShowInterstitialAd("Level Complete Screen");
    // The frames give a delayed second answer or a late show the chance to appear before the
    // checks.
    vb::Engine::StepFrames(3);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(sdk.CountCalls("ShowAd"), 0);
}

}  // namespace
}  // namespace Pellow::test
