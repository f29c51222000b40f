/*
 * Presses buttons on screen view models and changes the graphics level, then checks what a
 * recording analytics platform received. The tests assert an event's count before reading its
 * properties. One recorder serves a whole test, so its counts add up across the steps. Key lists
 * are compared whole and in order, so an added, missing or moved property fails the test.
 */
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/CampaignLevelsConfig.h"
#include "engine/core/EnumNames.h"
#include "foundation/records/ClientEntityData.h"
#include "gameflow/CampaignService.h"
#include "rendering/GraphicsController.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/screens/BonusViewModel.h"
#include "ui/screens/FailedViewModel.h"
#include "ui/screens/LevelCompleteViewModel.h"

namespace Pellow::test {
namespace {

// The screens' presses reach analytics with their events' properties (adverts off: every rewarded
// request is granted at once).
class AnalyticsCallersTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        AnalyticsService::ResetForTests();
        // Built after the base set-up, because its constructor looks up the analytics
        // configuration just once to turn on tracking for everyone, and before EnsureService, so
        // that a dispatcher made there is listened to from the start.
        recorder = std::make_unique<RecordingAnalyticsPlatform>();
        RecordingAnalyticsPlatform::EnsureService();
    }
    void TearDown() override {
        // Goes before the base tear-down: its destructor detaches it and writes the old tracking
        // flag back, which works only while the configuration is alive.
        recorder.reset();
        ScreenFixture::TearDown();
        AnalyticsService::ResetForTests();
    }
    // Property names of the last event of that name, in the order sent. The list is empty both
    // when no such event came and when it came without properties.
    std::vector<std::string> Keys(const char* event) const {
        std::vector<std::string> keys;
        if (const auto* e = recorder->Last(event))
            for (const auto& [k, v] : e->properties) keys.push_back(k);
        return keys;
    }
    const std::vector<std::string> kRewardedLevelKeys{"Flip Count", "Time Taken", "Average FPS", "Level Award",
                                                      "Level Key"};
    std::unique_ptr<RecordingAnalyticsPlatform> recorder;
};

TEST_F(AnalyticsCallersTest, TheFailedScreensSkipAndRetry) {
    MakeLevel(1, 2, 3, LevelAward::Silver);
    monetization->LumetAdManagerReady();
    auto* screen = LoadScreen<FailedViewModel>("FailedScreen");
    screen->Show();
    screen->OnSkipLevelPressed();
    Seconds(0.5f);
    // Ends the test when no event came, since Last would then return null and the lines below
    // dereference it.
    ASSERT_EQ(recorder->Count("Level Skipped"), 1);
    EXPECT_EQ(Keys("Level Skipped"), kRewardedLevelKeys);
    EXPECT_EQ(recorder->Last("Level Skipped")->Text("Level Key"), "UI_TEST");
    screen->Show();
    screen->OnRetryPressed();
    Seconds(0.5f);
    ASSERT_EQ(recorder->Count("Level Retry"), 1);
    EXPECT_EQ(Keys("Level Retry"),
              (std::vector<std::string>{"Restart Button Location", "Average FPS", "Can Continue", "Level Key"}));
}

TEST_F(AnalyticsCallersTest, TheLevelCompleteScreensTripleCoinsSkipAndRetry) {
    AnalyticsService::ABTestShowTripleCoins = 1;
    MakeLevel(1, 2, 3, LevelAward::Bronze);
    flips = 2;
    auto* screen = LoadScreen<LevelCompleteViewModel>("LevelCompleteScreen");
    screen->Show();
    Seconds(2.0f);
    ASSERT_EQ(screen->Clip(), LevelCompleteViewModel::cClipTripleCoins);
    StoreBest(2);
    screen->OnTripleCoinsPressed();
    Seconds(1.6f);
    ASSERT_EQ(recorder->Count("Level Triple Coins"), 1);
    EXPECT_EQ(Keys("Level Triple Coins"), kRewardedLevelKeys);
    EXPECT_EQ(recorder->Last("Level Triple Coins")->Text("Level Key"), "UI_TEST");

    // A level not yet passed offers the skip.
    AnalyticsService::ABTestShowTripleCoins = 0;
    MakeLevel(1, 2, 3, LevelAward::Silver);
    flips = 1;
    StoreBest(0);
    screen->Show();
    Seconds(2.0f);
    ASSERT_EQ(screen->Clip(), LevelCompleteViewModel::cClipWithSkip);
    screen->OnSkipPressed();
    Seconds(1.0f);
    // Counts go by event name, so the triple-coins event recorded earlier in this test does not
    // add to this one.
    ASSERT_EQ(recorder->Count("Level Skipped"), 1);
    EXPECT_EQ(Keys("Level Skipped"), kRewardedLevelKeys);
    screen->Show();
    Seconds(2.0f);
    screen->OnRetryPressed();
    Seconds(0.5f);
    EXPECT_EQ(recorder->Count("Level Retry"), 1);
}

TEST_F(AnalyticsCallersTest, TheBonusScreensRewardCarriesTheBonusLevel) {
    MakeLevel(1, 2, 3, LevelAward::Bronze);
    ClientEntityData holder;
    PlayMainCampaignAt(4, holder, levels);
    CampaignService* campaigns = ServiceLocator::Service<CampaignService>::Get();
    ASSERT_NE(campaigns, nullptr);
    CampaignLevelsConfig* bonus = campaigns->GetBonusCampaign();
    ASSERT_NE(bonus, nullptr);
    auto* screen = LoadScreen<BonusViewModel>("BonusScreen");
    ASSERT_NE(screen, nullptr);
    screen->Show();
    Seconds(0.5f);
    screen->OnBonusLevelPressed();
    Seconds(0.5f);
    ASSERT_EQ(recorder->Count("Bonus Level Rewarded"), 1);
    // Points into the recorder's event vector, so it is only sure to stay valid until another
    // event is recorded.
    const auto* e = recorder->Last("Bonus Level Rewarded");
    EXPECT_EQ(e->Text("Bonus Campaign ID"), bonus->CampaignID);
    // The expected level is read after the press, so this check also relies on the bonus
    // campaign's CurrentLevel not moving once the event is sent.
    EXPECT_EQ(e->Text("Bonus Level"), std::to_string(campaigns->GetCampaignProgress(bonus).CurrentLevel));
    EXPECT_EQ(e->Text("Ad Display Action"), "Bonus Screen Rewarded Ad");
}

TEST_F(AnalyticsCallersTest, ThePlayersGraphicsChoiceIsTrackedOnceInitialised) {
    auto* graphics = vb::GameObject::Create("Graphics")->AddComponent<GraphicsController>();
    vb::Engine::Step();
    AnalyticsService* service = ServiceLocator::Service<AnalyticsService>::Get();
    ASSERT_NE(service, nullptr);
    // EnsureService creates the service without calling Init, so the test does it before making
    // the choice.
    service->Init();
    // Low turns into High and any other level into Low, so the first call below is a real change
    // whatever level the controller starts at.
    const GraphicsQuality other =
        graphics->GraphicsQualityLevel() == GraphicsQuality::Low ? GraphicsQuality::High : GraphicsQuality::Low;
    graphics->SetGraphicsQuality(other);
    ASSERT_EQ(recorder->Count("Graphics Level Changed"), 1);
    EXPECT_EQ(recorder->Last("Graphics Level Changed")->Text("Quality Set To"), vb::EnumToString(other));
    EXPECT_EQ(Keys("Graphics Level Changed"), (std::vector<std::string>{"Recommended Quality", "Quality Set To"}));
    graphics->SetGraphicsQuality(other);
    EXPECT_EQ(recorder->Count("Graphics Level Changed"), 1) << "choosing the current level again is no change";
}

}  // namespace
}  // namespace Pellow::test
