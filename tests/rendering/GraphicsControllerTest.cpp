/*
 * Exercises the graphics controller from choosing a quality level to applying a map's look.
 * Detection runs as a routine that asks a device rater and a chooser, both replaced by lambdas
 * here, then stores the level and announces it to subscribers. Later tests feed looks to the
 * controller and read the results back from the global render settings and the camera, or follow
 * the announcements into object toggles. Quality, render and stored settings are shared static
 * state, so the fixture puts the first two back around each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/GraphicsConfig.h"
#include "foundation/services/Service.h"
#include "rendering/GraphicsController.h"
#include "rendering/GraphicsLevelObjectToggle.h"
#include "tests/rendering/CameraFakes.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;

class GraphicsControllerTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        // Quality and render settings are static, so values left by an earlier test would
        // otherwise leak into this one. TearDown does the same for whatever runs next.
        vb::QualitySettings::Reload();
        vb::RenderSettings::Reset();
    }
    void TearDown() override {
        vb::QualitySettings::Reload();
        vb::RenderSettings::Reset();
        CameraFixture::TearDown();
    }
    GraphicsController* MakeController(int ratedLevel, int* ratings = nullptr) {
        auto* c = vb::GameObject::Create("Graphics")->AddComponent<GraphicsController>();
        // The rater's result is a fixed 1.0 that the chooser ignores, so ratedLevel alone decides
        // the outcome. The lambda keeps the ratings pointer, so the counter must live as long as
        // the controller may still rate.
        c->SetDeviceRater([ratings] {
            if (ratings) ++*ratings;
            return 1.0f;
        });
        c->SetAutoQualityChooser([ratedLevel](float) { return ratedLevel; });
        return c;
    }
    // Runs the detection to its end; the frames it took.
    int Detect(GraphicsController* c) {
        vb::RoutineHandle h = vb::StartRoutine(c, c->DetectGraphicsLevel());
        int frames = 0;
        // The limit of 10 frames turns a routine that never ends into a failed frame count instead
        // of a hanging test.
        while (vb::IsRunning(h) && frames < 10) {
            vb::Engine::Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(GraphicsControllerTest, AFirstStartRatesTheDeviceAndStoresTheRecommendationButNeverUltra) {
    struct Case {
        int rated, expected;
    };
    // Rated levels 0 to 2 pass through unchanged, while 3 (Ultra) is lowered to 2 (High) before it
    // is stored as the recommendation and as the active level.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 2}}) {
        // Without stored keys the controller takes the first-start path. The previous row has just
        // written them, so they must go before the next detection.
        vb::StoredSettings::DeleteAll();
        int ratings = 0;
        GraphicsController* controller = MakeController(c.rated, &ratings);
        // Minus one marks "nothing heard", since 0 is itself a valid level. The -1 defaults passed
        // to GetInt below serve the same purpose for missing keys.
        int announced = -1;
        // The subscription has to come before Detect, because the announcement is made while
        // detection runs.
        controller->OnGraphicsQualityChangedOrSet.Subscribe([&](GraphicsQuality q) { announced = static_cast<int>(q); });
        EXPECT_LE(Detect(controller), 3);
        EXPECT_EQ(ratings, 1);
        EXPECT_EQ(vb::QualitySettings::GetQualityLevel(), c.expected) << "rated " << c.rated;
        EXPECT_EQ(vb::StoredSettings::GetInt(GraphicsController::cRecommendedGraphicsQualityKey, -1), c.expected);
        EXPECT_EQ(vb::StoredSettings::GetInt(GraphicsController::cGraphicsLevelKey, -1), c.expected);
        EXPECT_EQ(vb::StoredSettings::GetString(GraphicsController::cGraphicsQualitySetKey), "true");
        EXPECT_EQ(static_cast<int>(controller->RecommendedGraphicsQuality()), c.expected);
        EXPECT_TRUE(controller->GraphicsQualityIsSet());
        EXPECT_EQ(announced, c.expected);
        vb::DestroyImmediate(controller->gameObject());
    }
}

TEST_F(GraphicsControllerTest, ALaterStartAppliesTheStoredLevelWithoutRating) {
    // This flag, together with the stored level, is what makes the start count as a later one.
    vb::StoredSettings::SetString(GraphicsController::cGraphicsQualitySetKey, "true");
    vb::StoredSettings::SetInt(GraphicsController::cGraphicsLevelKey, 3);  // the player's own pick may be Ultra
    vb::StoredSettings::SetInt(GraphicsController::cRecommendedGraphicsQualityKey, 1);
    int ratings = 0;
    // The chooser would return 0 if it were asked, so finding Ultra below proves that the stored
    // level was used. The stored 3 is also not lowered to the recommendation of 1.
    GraphicsController* controller = MakeController(0, &ratings);
    EXPECT_LE(Detect(controller), 1);
    EXPECT_EQ(ratings, 0);
    EXPECT_EQ(controller->GraphicsQualityLevel(), GraphicsQuality::Ultra);
    EXPECT_EQ(controller->RecommendedGraphicsQuality(), GraphicsQuality::Medium);
}

TEST_F(GraphicsControllerTest, ThePlayersChoiceIsStoredAndAnnouncedAndOnlyAChangeIsTracked) {
    GraphicsController* controller = MakeController(2);
    Detect(controller);
    int announcements = 0, changes = 0;
    // Subscribing after Detect keeps the announcement made by detection out of the counts.
    controller->OnGraphicsQualityChangedOrSet.Subscribe([&](GraphicsQuality) { ++announcements; });
    controller->OnGraphicsQualityChangedByPlayer.Subscribe([&](GraphicsQuality) { ++changes; });
    controller->SetGraphicsQuality(GraphicsQuality::Low);
    // Detection left the level at High (2), so the first call is a change and the second is not.
    // Both are announced, which gives 2 announcements against 1 tracked change.
    controller->SetGraphicsQuality(GraphicsQuality::Low);
    EXPECT_EQ(announcements, 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(vb::StoredSettings::GetInt(GraphicsController::cGraphicsLevelKey, -1), 0);
}

TEST_F(GraphicsControllerTest, TheLookSetsFogBackgroundFarPlaneAndAmbientAndTheWhiteFadeClosesTheFog) {
    GraphicsController* controller = MakeController(2);
    auto* camera = vb::GameObject::Create("Cam")->AddComponent<vb::Camera>();
    GraphicsConfig look;
    look.FogStart = 20;
    look.FogEnd = 90;
    look.FogColorHighDefault = {0.2f, 0.4f, 0.6f, 1};
    look.AmbiantColor = {0.3f, 0.3f, 0.35f, 1};
    controller->UpdateGraphicsSettings(&look, false, camera);
    EXPECT_TRUE(vb::RenderSettings::fog());
    EXPECT_FLOAT_EQ(vb::RenderSettings::fogStartDistance(), 20);
    EXPECT_FLOAT_EQ(vb::RenderSettings::fogEndDistance(), 90);
    // The far plane lies 40 units past the end of the fog: 90 + 40 = 130 here, and 1 + 40 = 41
    // once the fade has closed the fog.
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 130);
    EXPECT_EQ(camera->clearFlags(), vb::CameraClearFlags::SolidColor);
    EXPECT_FLOAT_EQ(camera->backgroundColor().b, 0.6f);
    EXPECT_FLOAT_EQ(vb::RenderSettings::ambientLight().b, 0.35f);

    // Setting the fade does not touch the render settings by itself. It takes effect the next time
    // a look is really applied, hence the forced call further down.
    controller->SetFogWhiteFade(1);
    controller->UpdateGraphicsSettings(&look, false, camera);  // the active look again: not applied unless forced
    EXPECT_FLOAT_EQ(vb::RenderSettings::fogEndDistance(), 90);
    controller->UpdateGraphicsSettings(&look, true, camera);
    EXPECT_FLOAT_EQ(vb::RenderSettings::fogEndDistance(), 1);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 41);
    vb::Color fog = vb::RenderSettings::fogColor();
    EXPECT_FLOAT_EQ(fog.r, 1);
    EXPECT_FLOAT_EQ(fog.g, 1);
    EXPECT_FLOAT_EQ(camera->backgroundColor().b, 0.6f);  // the background keeps the look's own colour

    // The same config object is edited in place, so the controller still sees it as the active
    // look and has to be forced to read it again.
    look.Skybox = true;
    look.SkyboxMatDefault = "SkyDusk";
    controller->UpdateGraphicsSettings(&look, true, camera);
    EXPECT_EQ(camera->clearFlags(), vb::CameraClearFlags::Skybox);
    EXPECT_EQ(controller->ActiveSkyboxMaterial(), "SkyDusk");
}

TEST_F(GraphicsControllerTest, TheMapsLookWinsOverTheDefaultAndAResetRestoresItAndClearsTheFade) {
    GraphicsController* controller = MakeController(2);
    vb::Engine::Step();  // Start: the default look
    EXPECT_EQ(controller->ActiveGraphicsConfig(), vb::AssetDatabase::Load<GraphicsConfig>("DefaultGraphicsConfig"));
    GraphicsConfig mapLook;
    // The level fake hands this look to the controller. It replaces the default when the reset
    // event makes the controller choose again.
    level.visuals = &mapLook;
    controller->SetFogWhiteFade(0.7f);
    game->OnResetGame.Invoke();
    EXPECT_EQ(controller->ActiveGraphicsConfig(), &mapLook);
    EXPECT_EQ(controller->FogBlackFade(), 0.0f);
    // With no level there is no map look to prefer, so the lookup falls back to the default asset
    // even though level.visuals is still set.
    levelPresent = false;
    EXPECT_EQ(controller->GetVisualsConfigForMap(), vb::AssetDatabase::Load<GraphicsConfig>("DefaultGraphicsConfig"));
}

TEST_F(GraphicsControllerTest, TogglesShowByMinimumQualityAndADestroyedToggleHearsNothing) {
    GraphicsController* controller = MakeController(2);
    auto* high = vb::GameObject::Create("High");
    auto* low = vb::GameObject::Create("Low");
    auto* toggle = vb::GameObject::Create("Toggle")->AddComponent<GraphicsLevelObjectToggle>();
    // With Ultra as the minimum, High (2) is still too low. The two lists are switched in
    // opposition, so one of the two objects is shown after each announcement.
    toggle->SetMinimumQuality(GraphicsQuality::Ultra);
    toggle->higherQualityObjects().emplace_back(high);
    toggle->lowerQualityObjects().emplace_back(low);
    vb::Engine::Step();  // Start: subscribes, does not act yet
    EXPECT_TRUE(high->activeSelf());
    EXPECT_TRUE(low->activeSelf());

    struct Case {
        GraphicsQuality quality;
        bool highShown;
    };
    for (Case c : {Case{GraphicsQuality::High, false}, Case{GraphicsQuality::Ultra, true}, Case{GraphicsQuality::Low, false}}) {
        controller->SetGraphicsQuality(c.quality);
        EXPECT_EQ(high->activeSelf(), c.highShown);
        EXPECT_EQ(low->activeSelf(), !c.highShown);
    }
    // The count is compared with its earlier value rather than with zero, so other subscribers do
    // not disturb the check.
    const int before = controller->OnGraphicsQualityChangedOrSet.subscriberCount();
    vb::DestroyImmediate(toggle->gameObject());
    EXPECT_EQ(controller->OnGraphicsQualityChangedOrSet.subscriberCount(), before - 1);
    controller->SetGraphicsQuality(GraphicsQuality::Ultra);  // no toggle left to flip the objects
    // The last row, Low, left this object hidden. A toggle still listening would have shown it at
    // Ultra.
    EXPECT_FALSE(high->activeSelf());
}

TEST_F(GraphicsControllerTest, OnlyTheFirstControllerTakesTheServiceSlot) {
    GraphicsController* first = MakeController(2);
    GraphicsController* second = MakeController(2);
    EXPECT_EQ(Service<GraphicsController>::Get(), first);
    // Destroying a controller that does not hold the slot must leave the registered one in place.
    vb::DestroyImmediate(second->gameObject());
    EXPECT_EQ(Service<GraphicsController>::Get(), first);
}

}  // namespace
}  // namespace Pellow::test
