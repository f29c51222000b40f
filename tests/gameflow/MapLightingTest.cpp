#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/GraphicsConfig.h"
#include "foundation/config/VisualsConfig.h"
#include "tests/gameflow/GameFlowFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "foundation/titledata/PellowTitleData.h"
#include "foundation/titledata/TitleDataService.h"
#include "ui/menu/MainMenuViewModel.h"
#include "ui/menu/MainTabMenu.h"

namespace Pellow::test {

class MapLightingTest : public GameFlowFixture {
protected:
    void SetUp() override {
        GameFlowFixture::SetUp();
        sun = vb::GameObject::Create("Sun")->AddComponent<vb::Light>();
        game->SetDirectionalLight(sun);
        map = vb::GameObject::Create("Map")->AddComponent<Map>();
        map->SetMapConfig(mapA);
    }
    vb::Vector3 SunForward() const { return sun->transform()->forward(); }
    static vb::Vector3 Forward(const vb::Vector3& euler) { return vb::Quaternion::Euler(euler) * vb::Vector3::forward(); }

    vb::Light* sun = nullptr;
    Map* map = nullptr;
};

TEST_F(MapLightingTest, GraphicsOverrideThenMapOverrideThenGameDefault) {
    GameConfig* config = ConfigFinder::Instance()->GameConfig();
    const vb::Vector3 gameDirection{30, 10, 0}, mapDirection{60, 200, 0}, lookDirection{10, 90, 0};
    config->LightDefaultDirection = gameDirection;
    config->LightDefaultIntensity = 0.8f;
    mapA->LightOverride = false;
    GraphicsConfig look;
    look.LightingOveride = false;
    look.LightDirection = lookDirection;
    look.LightIntensity = 1.7f;

    map->ApplyLighting(&look);
    EXPECT_LT((SunForward() - Forward(gameDirection)).magnitude(), 1e-4f);
    EXPECT_FLOAT_EQ(sun->intensity(), 0.8f);

    mapA->LightOverride = true;
    mapA->LightDirection = mapDirection;
    mapA->LightIntensity = 1.2f;
    map->ApplyLighting(&look);
    EXPECT_LT((SunForward() - Forward(mapDirection)).magnitude(), 1e-4f);
    EXPECT_FLOAT_EQ(sun->intensity(), 1.2f);

    look.LightingOveride = true;  // the graphics look overrides the map's own light
    map->ApplyLighting(&look);
    EXPECT_LT((SunForward() - Forward(lookDirection)).magnitude(), 1e-4f);
    EXPECT_FLOAT_EQ(sun->intensity(), 1.7f);
    mapA->LightOverride = false;
}

// The look's shadows switch the sun's: crisp shadows of the look's strength whichever light is chosen,
// none without them (or without a look).
TEST_F(MapLightingTest, SunShadowsFollowTheLook) {
    struct Case {
        bool shadows;
        float intensity;
        bool mapOverride, lookOverride;
    };
    const Case cases[] = {{false, 0.6f, false, false}, {true, 0.6f, false, false}, {true, 0.25f, true, false},
                          {true, 1.0f, false, true}, {false, 0.4f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shadows ? "shadows " : "no shadows ") + std::to_string(c.intensity));
        mapA->LightOverride = c.mapOverride;
        GraphicsConfig look;
        look.Shadows = c.shadows;
        look.ShadowIntensity = c.intensity;
        look.LightingOveride = c.lookOverride;
        sun->SetShadows(c.shadows ? vb::LightShadows::Soft : vb::LightShadows::Hard);  // anything else
        sun->SetShadowStrength(0.9f);
        map->ApplyLighting(&look);
        EXPECT_EQ(sun->shadows(), c.shadows ? vb::LightShadows::Hard : vb::LightShadows::None);
        EXPECT_FLOAT_EQ(sun->shadowStrength(), c.intensity);
    }
    mapA->LightOverride = false;
    sun->SetShadows(vb::LightShadows::Hard);
    map->ApplyLighting(nullptr);
    EXPECT_EQ(sun->shadows(), vb::LightShadows::None);
}

// The visuals list is cycled by the playthrough: three looks and playthrough 4 give the second.
TEST_F(MapLightingTest, VisualsFollowThePlaythrough) {
    VisualsConfig looks[3];
    map->SetVisualsConfigs({&looks[0], &looks[1], &looks[2]});
    campaigns->SetActiveCampaignProgress(1);
    EXPECT_EQ(map->VisualsConfig(), &looks[0]);
    campaigns->SetActiveCampaignProgress(13);  // three levels a loop: the fifth playthrough
    ASSERT_EQ(game->PlaythroughCount(), 4);
    EXPECT_EQ(map->VisualsConfig(), &looks[1]);
    map->SetVisualsConfigs({});
    EXPECT_EQ(map->VisualsConfig(), nullptr);
}

// The campaign service's bonus offer plays the wormhole's offer level outside the campaign: no attempt
// begins, the menu stays hidden, and the offer level's own staging opens the bonus screen 4.25 s later.
TEST_F(MapLightingTest, BonusOfferPlaysTheOfferLevelAndOpensTheBonusScreen) {
    StartUp();
    auto load = vb::SceneManager::LoadSceneAsync("WormholeFlow");
    ASSERT_NE(load, nullptr);
    while (!load->isDone()) vb::Engine::Step();
    vb::Scene* scene = vb::SceneManager::GetSceneByName("WormholeFlow");
    ASSERT_NE(scene, nullptr);
    for (vb::GameObject* root : scene->GetRootGameObjects())
        if (Wormhole* w = root->GetComponent<Wormhole>()) game->SetWormhole(w);
    ASSERT_NE(game->Wormhole(), nullptr);
    // The tab bar with the main menu as its one live tab, built as the start-up builds it once every
    // scene is in.
    AddScreen<MainMenuViewModel>(ui->ViewStack(), "MainMenu");
    auto saved = std::make_shared<PellowTitleData>(TitleDataService::PellowTitleData());
    auto features = std::make_shared<PellowTitleData>();
    features->Features.MajorFeatures.Play = TDFeatureState{TDFeatureState::FeatureState::Live, 0, true, 0};
    TitleDataService::SetPellowTitleData(features);
    MainTabMenu* bar = ui->MainTabMenu();
    ASSERT_NE(bar, nullptr);
    bar->Init();
    TitleDataService::SetPellowTitleData(saved);
    ASSERT_TRUE(bar->initiated());
    ASSERT_EQ(bar->LiveTabButtons().size(), 1u);
    game->BeginGame();
    ASSERT_FALSE(bar->Container()->gameObject()->activeSelf());
    game->LevelComplete();
    int resetsBefore = resets;

    campaigns->ShowBonusOffer();
    // The offer is logged as a bonus reward, told apart by carrying no level.
    ASSERT_EQ(analytics->Count("Bonus Level Rewarded"), 1);
    EXPECT_EQ(analytics->Last("Bonus Level Rewarded")->Find("Bonus Level"), nullptr);
    // Once the screen transition has covered the view, the offer level is switched in.
    ASSERT_GE(StepUntil([&] {
        return levels->OverrideLevel() && levels->OverrideLevel()->gameObject()->activeInHierarchy();
    }, 3.0f), 0.0f);
    EXPECT_EQ(ActiveKey(), "FLOW_OFFER");
    float shown = StepUntil([&] { return Shown(bonus); }, 6.0f);
    EXPECT_NEAR(shown, 4.25f, 3 * kFrame);
    EXPECT_EQ(resets, resetsBefore + 1);
    EXPECT_FALSE(game->IsGameInProgress());
    EXPECT_FALSE(Shown(inGame));
    // The reset takes the tab bar back to its default tab, but the menu stays away over the offer.
    EXPECT_FALSE(bar->Container()->gameObject()->activeSelf());
    EXPECT_FALSE(bar->ScrollSnap()->gameObject()->activeSelf());
}

}  // namespace Pellow::test
