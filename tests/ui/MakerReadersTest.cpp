/*
 * Checks that code reading the maker's record acts on the values it holds at the moment of use.
 * The fixture adds title data, profile and wallet services to the base screen setup and borrows
 * the hub that setup already made. Each test then writes fields straight into the hub's live
 * record, drives a screen, a static event or a static hook, and compares the wallet, sprites,
 * active flags, counters or log with what those fields call for. Several tests run a value that
 * must have no effect beside one that must, so a reader that ignores the record fails as well.
 */
#include <gtest/gtest.h>

#include "economy/wallet/CurrencyService.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/loading/LoadingScreenViewModel.h"
#include "foundation/titledata/TitleDataService.h"
#include "gameflow/tutorial/TutorialLevel.h"
#include "kit/analytics/BLAnalyticsManager.h"
#include "liveops/InterstitialReward.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/Murrow_RC.h"
#include "liveops/Murrow_RC_Vars.h"
#include "liveops/RConfig_Manager.h"
#include "online/backend/ProfileService.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/LevelCompleteViewModel.h"
#include "ui/widgets/TextScaleWave.h"

namespace Pellow::test {
namespace {

// The screens that read the maker's record: the in-level screen's payments and layout, the
// level-complete logo, the loading artwork, and the end-of-level hook over a level in play.
class MakerReadersTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        vb::GameObject* services = vb::GameObject::Create("Services");
        services->AddComponent<TitleDataService>();
        services->AddComponent<ProfileService>()->Init();
        wallet = services->AddComponent<CurrencyService>();
        // The screens' fixture already made the maker's hub.
        hub = maker.hub.get();
        vb::Engine::Step();
    }
    void TearDown() override {
        // The hook is static and the end-of-level test stores a lambda in it that captures a local
        // by reference, so it must be cleared before another test can call it.
        Murrow_RC::SendLevelEvent = nullptr;
        ScreenFixture::TearDown();
    }
    // Returns a reference into the hub's own record, so a write through it is what the code under
    // test reads next, with no reload step.
    Murrow_RC_Vars& record() { return *hub->rc_config(); }

    CurrencyService* wallet = nullptr;
    MP_MurrowObject* hub = nullptr;
};

TEST_F(MakerReadersTest, TheInLevelScreenPaysTheMakersRewardsFromItsCaption) {
    MakeLevel(1, 2, 3, LevelAward::Bronze);
    auto* screen = LoadScreen<InGameViewModel>("InGameScreen");
    ASSERT_NE(screen, nullptr);
    screen->Show();
    vb::Engine::Step();
    record().IS_reward_coins = 7;
    record().offline_ads_reward_online_coins = 40;
    // Payments are measured as a difference from this balance, so the test does not depend on what
    // the wallet starts with.
    const int before = wallet->SoftCurrency();
    screen->OnOnlineGrantReward();
    EXPECT_EQ(wallet->SoftCurrency() - before, 40);
    InterstitialReward::OnISRewarded.Invoke();
    InterstitialReward::OnISTripleRewarded.Invoke();
    // The triple reward is three times the record's 7, so the running total is 40 + 7 + 21 = 68.
    EXPECT_EQ(wallet->SoftCurrency() - before, 40 + 7 + 21);
    // A destroyed screen pays nothing more.
    vb::Destroy(screen->gameObject());
    vb::Engine::Step();
    // The event is static and outlives the screen. A handler left subscribed would run on a
    // destroyed object, or raise the total from 68 to 75.
    InterstitialReward::OnISRewarded.Invoke();
    EXPECT_EQ(wallet->SoftCurrency() - before, 40 + 7 + 21);
}

TEST_F(MakerReadersTest, TheInLevelButtonsShowThroughTheLayoutSwitchFromTheThirdLevel) {
    MakeLevel(1, 2, 3, LevelAward::Bronze);
    ClientEntityData holder;
    PlayMainCampaignAt(3, holder, levels);
    auto* screen = LoadScreen<InGameViewModel>("InGameScreen");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(RConfig_Manager::instance(), nullptr) << "the screen carries the layout switch";
    vb::GameObject* container = screen->Get_Buttons_Containers();
    ASSERT_NE(container, nullptr);
    // With no children the loop below would check nothing and still pass.
    ASSERT_GT(container->childCount(), 0);
    struct Case {
        int level;
        bool shown;
    };
    // The order 3, 2, 4 makes the buttons go from shown to hidden and back on one screen, so both
    // directions of the switch are exercised.
    for (Case c : {Case{3, true}, Case{2, false}, Case{4, true}}) {
        SCOPED_TRACE(c.level);
        ScreenFlow::Campaigns()->SetActiveCampaignProgress(c.level);
        screen->SetButtonsActive(true);
        EXPECT_TRUE(container->activeSelf()) << "the chosen layout stays; its buttons follow";
        for (int i = 0; i < container->childCount(); ++i)
            EXPECT_EQ(container->child(i)->activeSelf(), c.shown) << container->child(i)->name();
    }
}

TEST_F(MakerReadersTest, TheLevelCompleteLogoTakesTheSeasonalSpriteOnlyDuringTheEvent) {
    MakeLevel(1, 2, 3, LevelAward::Bronze);
    flips = 1;
    auto* screen = LoadScreen<LevelCompleteViewModel>("LevelCompleteScreen");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->LogoImage(), nullptr);
    const std::string everyday = screen->LogoImage()->sprite().texturePath;
    EXPECT_FALSE(everyday.empty());
    // A nonzero value other than 1 catches a reader that merely tests the field for being nonzero.
    record().halloween_event = 2;
    screen->Show();
    EXPECT_EQ(screen->LogoImage()->sprite().texturePath, everyday) << "only 1 is the event";
    screen->Hide();
    record().halloween_event = 1;
    screen->Show();
    EXPECT_NE(screen->LogoImage()->sprite().texturePath, everyday);
    // The inequality above would also hold for a logo left with no sprite, so validity is checked
    // separately.
    EXPECT_TRUE(screen->LogoImage()->sprite().valid());
}

TEST_F(MakerReadersTest, TheSeasonalLoadingArtworkSwapsSpritesGrowsAndPlaysItsParticles) {
    for (int event : {0, 1}) {
        SCOPED_TRACE("halloween_event " + std::to_string(event));
        record().halloween_event = event;
        auto* screen = vb::GameObject::Create("Loading")->AddComponent<LoadingScreenViewModel>();
        auto* art0 = vb::GameObject::Create("Art0")->AddComponent<vb::Image>();
        art0->transform()->SetLocalScale({1, 1, 1});
        auto* wave = art0->gameObject()->AddComponent<TextScaleWave>();
        auto* art1 = vb::GameObject::Create("Art1")->AddComponent<vb::Image>();
        auto* particles = vb::GameObject::Create("Particles")->AddComponent<vb::ParticleSystem>();
        // Stopped beforehand, so that particles found playing later can only have been started by
        // the setup call.
        particles->Stop();
        auto* slider = vb::GameObject::Create("Bar")->AddComponent<vb::Slider>();
        auto* fillObject = vb::GameObject::Create("Fill");
        auto* fill = fillObject->AddComponent<vb::Image>();
        // The fill image sits on the same object as the slider's fill rect. The screen is handed
        // only the slider, so that is its route to this image.
        slider->SetFillRect(fillObject->AddComponent<vb::RectTransform>());
        // Six alternatives: only 2, 3 and 5 are used.
        std::vector<vb::Sprite> sprites;
        // Each sprite is named after its index, so the path found on an image tells which entry
        // was taken; index 5 needs all six entries.
        for (int i = 0; i < 6; ++i) {
            vb::Sprite s;
            s.texturePath = "alt" + std::to_string(i);
            sprites.push_back(s);
        }
        screen->SetArtworkForTests({art0, art1}, sprites, particles, slider);
        screen->Setup_Loading_Images();
        const bool on = event == 1;
        EXPECT_EQ(art0->sprite().texturePath, on ? "alt2" : "");
        EXPECT_EQ(art1->sprite().texturePath, on ? "alt3" : "");
        EXPECT_EQ(fill->sprite().texturePath, on ? "alt5" : "");
        EXPECT_EQ(particles->isPlaying(), on);
        // The artwork starts at scale 1, so growth by half gives 1.5 on x and y; without the event
        // it must stay at 1.
        const float scale = on ? 1.5f : 1.0f;
        EXPECT_FLOAT_EQ(art0->transform()->localScale().x, scale);
        EXPECT_FLOAT_EQ(art0->transform()->localScale().y, scale);
        EXPECT_FLOAT_EQ(wave->CurrentScale.x, scale) << "the wave breathes about the new size";
    }
}

TEST_F(MakerReadersTest, EndLevelInATutorialRunsOnlyTheHubsCheck) {
    MakeLevel(1, 2, 3, LevelAward::Bronze)->gameObject()->AddComponent<TutorialLevel>();
    MP_MurrowObject::SetConnectivityUrlForTests("http://127.0.0.1:9/");
    // Switched on so that the hub's check has a reason to start; the test expects exactly one,
    // while both event counters stay at 0.
    record().use_force_internet = true;
    int progression = 0, attribution = 0;
    Brightloop::BLAnalyticsManager::Instance()->Callbacks().OnSendProgressionEvent01.Subscribe(
        [&](Brightloop::LevelStatus, const std::string&, int) { ++progression; });
    Murrow_RC::SendLevelEvent = [&](int) { ++attribution; };
    vb::LogCapture log;
    Murrow_RC::EndLevel(1);
    EXPECT_EQ(hub->internetChecksStarted(), 1);
    EXPECT_EQ(progression, 0);
    EXPECT_EQ(attribution, 0);
    EXPECT_FALSE(log.Contains("Event lvl"));
    // The override is set through a static call and TearDown does not undo it, so it is cleared
    // here to keep it from later tests.
    MP_MurrowObject::SetConnectivityUrlForTests({});
}

// The pacing judges the game controller's level for the player: in a campaign that does not show its
// level progress (the tutorial) that is 0 up to its second level.
TEST_F(MakerReadersTest, ThePacingReadsTheTutorialsFirstTwoLevelsAsLevelZero) {
    MakeLevel(1, 2, 3, LevelAward::Bronze);
    ClientEntityData holder;
    PlayMainCampaignAt(1, holder, levels);
    // The threshold is level 1, while the cooldown and the every-Y spacing are set to 0 so that
    // the level alone decides the answer.
    record().show_IS_at_level_X = "1";
    record().IS_cooldown = "0";
    record().show_IS_every_Y = "0";
    CampaignsConfig* campaigns = ConfigFinder::Instance()->CampaignsConfig();
    struct Case {
        bool tutorial;
        int progress;
        int level;
    };
    // Tutorial progress 2 reads as level 0, and 0 >= 1 refuses the ad; progress 3 reads as 3 and
    // allows it. The main campaign gives 1 for progress 1, so the zero belongs to the tutorial and
    // not to low progress.
    for (Case c : {Case{true, 1, 0}, Case{true, 2, 0}, Case{true, 3, 3}, Case{false, 1, 1}, Case{false, 2, 2}}) {
        SCOPED_TRACE((c.tutorial ? "tutorial, progress " : "main, progress ") + std::to_string(c.progress));
        // The campaign is chosen first because the progress call names none and applies to
        // whichever is active.
        levels->SetActiveCampaign(c.tutorial ? campaigns->TutorialCampaign : campaigns->MainCampaign);
        ScreenFlow::Campaigns()->SetActiveCampaignProgress(c.progress);
        EXPECT_EQ(hub->Get_Actual_Level(), c.level);
        // A new capture for each case keeps a line logged by an earlier case from satisfying the
        // check below.
        vb::LogCapture log;
        EXPECT_EQ(hub->MP_Can_Show_Inter(), c.level >= 1);
        EXPECT_TRUE(log.Contains("QA_ShowInter_Condition1 : " + std::to_string(c.level) + " / 1"));
    }
}

}  // namespace
}  // namespace Pellow::test
