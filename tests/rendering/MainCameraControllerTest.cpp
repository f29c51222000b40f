/*
 * Drives the game camera through the states of an attempt and checks which preset it picks and how
 * it adjusts it. Tests set plain fields on the fake subject, level and game, call FixedUpdate, and
 * read the chosen config, targets and eased values back from the camera. Presets are compared by
 * pointer, so the camera and the tests must receive the same loaded asset. The transition query
 * and the quality level are static state, which the tests using them reset themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/QualitySettings.h"
#include "foundation/config/CameraConfig.h"
#include "rendering/cameras/CameraConfigVolume.h"
#include "tests/rendering/CameraFakes.h"

namespace Pellow::test {
namespace {

// Comparing the result by address works because loading a name again yields the same object the
// camera holds.
const CameraConfig* Shipped(const std::string& name) { return vb::AssetDatabase::Load<CameraConfig>(name); }

class MainCameraControllerTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        // The goal is given to the level before the camera is made, so it is there from the
        // camera's first step on.
        goal = vb::GameObject::Create("Goal");
        goal->transform()->SetPosition({0, 3.5f, 10});
        level.goal = goal->transform();
        camera = MakeGameCamera();
        game->SetGameInProgress(true);
    }

public:
    // The preset the camera chose at its last physics step.
    const CameraConfig* Chosen() {
        // Asking has a side effect: it advances the camera by one physics step. Some tests call
        // this just for that step and ignore the result.
        camera->FixedUpdate();
        return camera->ConfigData().OriginalConfig;
    }

    vb::GameObject* goal = nullptr;
    MainCameraController* camera = nullptr;
};

TEST_F(MainCameraControllerTest, ThePresetFollowsTheStateOfTheAttempt) {
    struct Case {
        const char* state;
        std::function<void(MainCameraControllerTest&)> set;
        const char* preset;
    };
    // The rows also fix which state wins when several hold. Death beats the menu and a dunk, a
    // cannon ball beats a level completed 0.5 s after landing, and a jump beats the shop. After
    // completion the time since landing decides: 1.5 s still gives the complete view, 2 s the
    // dance.
    const Case cases[] = {
        {"leaning", [](auto&) {}, "CameraLeaning"},
        {"menu", [](auto& t) { t.game->SetGameInProgress(false); }, "CameraMainMenu"},
        {"menu under a transition is still play", [](auto& t) {
             t.game->SetGameInProgress(false);
             // A running transition makes the camera treat the menu as play, so the leaning preset
             // is expected instead of the menu's.
             MainCameraController::SetTransitionQuery([] { return true; });
         }, "CameraLeaning"},
        {"dead in the menu", [](auto& t) { t.game->SetGameInProgress(false); t.subject.alive = false; }, "CameraLevelFailed"},
        {"failed", [](auto& t) { t.subject.jumped = true; t.subject.alive = false; }, "CameraLevelFailed"},
        {"failed beats dunked", [](auto& t) { t.subject.dunked = true; t.subject.alive = false; }, "CameraLevelFailed"},
        {"dunked", [](auto& t) { t.subject.jumped = true; t.subject.dunked = true; }, "CameraDunked"},
        {"complete, landed 1.5 s ago", [](auto& t) { t.game->SetLevelComplete(true); t.subject.timeSinceLand = 1.5f; }, "CameraLevelComplete"},
        {"complete, landed 2 s ago", [](auto& t) { t.game->SetLevelComplete(true); t.subject.timeSinceLand = 2.0f; }, "CameraLevelCompleteDance"},
        {"complete 0.5 s after landing in a cannon", [](auto& t) {
             t.game->SetLevelComplete(true); t.subject.timeSinceLand = 0.5f; t.subject.cannonBall = true;
         }, "CameraCannon"},
        {"cannon ball", [](auto& t) { t.subject.jumped = true; t.subject.cannonBall = true; }, "CameraCannon"},
        {"pipe", [](auto& t) { t.subject.jumped = true; t.subject.inPipe = true; }, "CameraInPipe"},
        {"airborne", [](auto& t) { t.subject.jumped = true; }, "CameraJumped"},
        {"airborne on a vessel", [](auto& t) { t.subject.jumped = true; t.subject.vessel = Shipped("CameraTestScene"); }, "CameraTestScene"},
        {"shop", [](auto& t) { t.camera->Set_Shop_Camera(true); }, "CameraInGameShop"},
        {"airborne in the shop", [](auto& t) { t.camera->Set_Shop_Camera(true); t.subject.jumped = true; }, "CameraJumped"},
        {"test level", [](auto& t) { t.level.test = true; t.subject.jumped = true; }, "CameraTestScene"},
    };
    for (const Case& c : cases) {
        // Everything a row can change is put back first, so a row lists just its differences from
        // a living figure leaning in a running game.
        subject = FakeSubject();
        game->SetGameInProgress(true);
        game->SetLevelComplete(false);
        camera->Set_Shop_Camera(false);
        level.test = false;
        // The query is static and belongs to no camera, so it would carry over into the following
        // rows if it were not cleared.
        MainCameraController::SetTransitionQuery(nullptr);
        c.set(*this);
        const CameraConfig* expected = Shipped(c.preset);
        // Without this check a misspelt or missing preset would compare equal to a camera that
        // chose nothing.
        ASSERT_NE(expected, nullptr) << c.preset;
        const CameraConfig* chosen = Chosen();
        EXPECT_EQ(chosen, expected) << c.state << ": chose " << (chosen ? chosen->name() : "nothing");
    }
}

TEST_F(MainCameraControllerTest, VolumesApplyInTheMenuAndWhileLeaningOnlyWhenFlagged) {
    CameraConfig* volumePreset = vb::AssetDatabase::Load<CameraConfig>("CameraTestScene");
    vb::GameObject* box = vb::GameObject::Create("Volume");
    box->AddComponent<vb::BoxCollider>();
    auto* volume = box->AddComponent<CameraConfigVolume>();
    volume->SetCameraConfig(volumePreset);
    camera->UseCameraConfigVolume(volume, nullptr);

    struct Case {
        bool flagged, inProgress, jumped;
        bool usesVolume;
    };
    // A flagged volume wins in each combination listed. An unflagged one needs a running game and
    // a jump together, so it applies in the last row alone.
    const Case cases[] = {
        {true, false, false, true},   {true, true, false, true},  {true, true, true, true},
        {false, false, false, false}, {false, true, false, false}, {false, true, true, true},
    };
    for (const Case& c : cases) {
        volume->SetUseOnMainMenu(c.flagged);
        game->SetGameInProgress(c.inProgress);
        subject.jumped = c.jumped;
        EXPECT_EQ(Chosen() == volumePreset, c.usesVolume)
            << "flagged " << c.flagged << " playing " << c.inProgress << " jumped " << c.jumped;
    }
}

TEST_F(MainCameraControllerTest, TheStartsAddedElevationReplacesTheLeaningElevation) {
    level.addedElevation = true;
    level.elevation = 12;
    Chosen();
    // The level's value is added to the preset's own elevation, and the sum lands in the working
    // config. The comparison reads the preset afterwards, so it relies on the shared asset staying
    // unchanged.
    EXPECT_FLOAT_EQ(camera->ConfigData().Elevation, Shipped("CameraLeaning")->Elevation + 12);
}

TEST_F(MainCameraControllerTest, TheCannonPresetTurnsWithTheBarrel) {
    // A barrel along +x is 90 degrees from forward; the shipped cannon polar of 60 becomes -150, i.e. 210.
    subject.jumped = true;
    subject.cannonBall = true;
    // The barrel also points upwards, but the turn depends on its direction over the ground, which
    // is +x.
    subject.barrel = {1, 0.5f, 0};
    Chosen();
    // The working config keeps the raw angle: with a preset polar of 60 this is -90 - 60 = -150.
    EXPECT_FLOAT_EQ(camera->ConfigData().Polar, -90.0f - Shipped("CameraCannon")->Polar);
    // The camera eases towards its preset, so it needs many steps before the current angle can be
    // compared. The eased angle is then reported as its positive equivalent, 360 - 150 = 210.
    for (int i = 0; i < 400; ++i) camera->FixedUpdate();
    EXPECT_NEAR(camera->GetEasingValues()._polar, 360.0f - 90.0f - Shipped("CameraCannon")->Polar, 0.01f);
}

TEST_F(MainCameraControllerTest, LeaningFramesTheFigureWithTheFirstGoalAndCompleteFramesTheGoal) {
    subject.pelvis = {0, 1, 0};
    Chosen();
    // The first target is the figure and the second the goal, recognised by its z of 10. The size
    // is asserted first because the next line indexes the second entry.
    ASSERT_EQ(camera->CameraTargets().size(), 2u);
    EXPECT_FLOAT_EQ(camera->CameraTargets()[1].z, 10.0f);
    EXPECT_FLOAT_EQ(camera->TargetPositionOrigin().y, 1.0f);

    game->SetLevelComplete(true);
    // At 1.2 s after landing the view has moved on from the figure to the level's goal centre.
    subject.timeSinceLand = 1.2f;
    Chosen();
    EXPECT_FLOAT_EQ(camera->TargetPositionOrigin().z, level.goalCenter.z);
}

TEST_F(MainCameraControllerTest, WithoutALevelTheCameraStillHasAUsableFieldOfView) {
    // Without a level the camera falls back to the general in-game preset. The field of view is
    // checked as well, since one near zero would leave nothing to see.
    levelPresent = false;
    for (int i = 0; i < 5; ++i) camera->FixedUpdate();
    EXPECT_EQ(camera->ConfigData().OriginalConfig, Shipped("CameraInGame"));
    EXPECT_GT(camera->Camera()->fieldOfView(), 30.0f);
}

TEST_F(MainCameraControllerTest, DepthTextureOnlyAtHighQualityWhenTheMapAsks) {
    struct Case {
        int quality;
        bool use;
        DepthTextureMode mode;
    };
    // Depth needs both a quality of at least 2 and a map that asks for it. Quality 1 fails the
    // first condition, and the last row fails the second. Its order matters too: it follows a row
    // that switched depth on, so it also tests switching off.
    const Case cases[] = {{1, true, DepthTextureMode::None},
                          {2, true, DepthTextureMode::Depth},
                          {3, true, DepthTextureMode::Depth},
                          {3, false, DepthTextureMode::None}};
    for (const Case& c : cases) {
        vb::QualitySettings::SetQualityLevel(c.quality);
        int announced = -1;
        int id = camera->OnCameraDepthModeChangedOrSet.Subscribe([&](DepthTextureMode m) { announced = static_cast<int>(m); });
        camera->UpdateDepthTextureMode(c.use);
        EXPECT_EQ(camera->depthTextureMode(), c.mode) << "quality " << c.quality;
        // The game camera itself draws its depth (or stops drawing it after the last case's Depth).
        EXPECT_EQ(camera->Camera()->depthTextureMode(), static_cast<int>(c.mode)) << "quality " << c.quality;
        EXPECT_EQ(announced, static_cast<int>(c.mode));
        // The handler refers to a variable of this row, so it must be removed before that variable
        // goes out of scope.
        camera->OnCameraDepthModeChangedOrSet.Unsubscribe(id);
    }
    // The loop leaves the static quality level at 3, so it is reloaded for the tests that follow.
    vb::QualitySettings::Reload();
}

}  // namespace
}  // namespace Pellow::test
