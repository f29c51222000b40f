#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "gameflow/CampaignService.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/Map.h"
#include "tests/foundation/loading/StartUpFixture.h"
#include "ui/UIService.h"

namespace Pellow::test {

using ServiceLocator::Service;

class CampaignHandOverTest : public StartUpFixture {};

// A new player starts in the tutorial's map; once its last playable level is passed the next start-up
// plays the main campaign's first map.
TEST_F(CampaignHandOverTest, CompletedTutorialHandsOverToTheMainCampaignAtTheNextStart) {
    CampaignsConfig* config = ConfigFinder::Instance()->CampaignsConfig();
    ASSERT_NE(StartGame(), nullptr);
    LevelController* levels = Service<LevelController>::Get();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->ActiveCampaign(), config->TutorialCampaign);
    ASSERT_NE(levels->LoadedMap(), nullptr);
    EXPECT_EQ(levels->LoadedMap()->gameObject()->scene()->name(), "Map_Tutorial");
    EXPECT_EQ(levels->ActiveLevel()->UniqueLevelKey(), "TUTORIAL_01");

    CampaignService* campaigns = Service<CampaignService>::Get();
    // Three levels, the last through the wormhole.
    campaigns->SetActiveCampaignProgress(3);
    campaigns->UpdateCampaignCompleteStatus();
    EXPECT_FALSE(campaigns->GetCampaignProgress(config->TutorialCampaign).Completed);
    campaigns->SetActiveCampaignProgress(4);
    campaigns->UpdateCampaignCompleteStatus();
    EXPECT_TRUE(campaigns->GetCampaignProgress(config->TutorialCampaign).Completed);

    ASSERT_NE(RestartAndRun(ReloadGameReason::None), nullptr);
    levels = Service<LevelController>::Get();
    EXPECT_EQ(levels->ActiveCampaign(), config->MainCampaign);
    ASSERT_NE(levels->LoadedMap(), nullptr);
    EXPECT_EQ(levels->LoadedMap()->gameObject()->scene()->name(), "Map_Gym");
    EXPECT_EQ(levels->ActiveLevel()->UniqueLevelKey(), "GYM_01");
    EXPECT_EQ(vb::SceneManager::GetSceneByName("Map_Tutorial"), nullptr);
}

// A tutorial map that cannot be loaded ends the start-up with the failure reported, instead of leaving
// the game on the loading screen.
TEST_F(CampaignHandOverTest, UnloadableMapStillEndsTheStartUp) {
    MapConfig* tutorialMap = ConfigFinder::Instance()->CampaignsConfig()->TutorialCampaign->Maps.front();
    const std::string shipped = tutorialMap->SceneName;
    tutorialMap->SceneName = "Map_Nowhere";
    vb::LogCapture log;
    LoadingController* controller = StartGame();
    tutorialMap->SceneName = shipped;
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(log.Count("Issue loading map Map_Nowhere", vb::LogLevel::Error), 1);
    EXPECT_EQ(log.Count("Unsuccessfull loading map 'zone-tutorial..'", vb::LogLevel::Error), 1);
    // The game does not stay on the empty scene: the player is told and play goes on in the main
    // campaign's first map, the tutorial being left behind.
    LevelController* levels = Service<LevelController>::Get();
    for (int i = 0; i < 600 && !(levels->LoadedMap() && !levels->IsLoading()); ++i) vb::Engine::Step();
    ASSERT_NE(levels->LoadedMap(), nullptr);
    CampaignsConfig* campaigns = ConfigFinder::Instance()->CampaignsConfig();
    EXPECT_EQ(levels->ActiveCampaign(), campaigns->MainCampaign);
    EXPECT_EQ(levels->LoadedMap()->MapConfig(), campaigns->MainCampaign->Maps.front());
    EXPECT_EQ(log.Count("could not be loaded: going on with the next map", vb::LogLevel::Error), 1);
    EXPECT_EQ(Service<UIService>::Get()->shownConfirmationPopups().size(), 1u);
}

}  // namespace Pellow::test
