/*
 * Supplies the camera tests with a figure and a level made of plain fields, and a fixture that
 * connects them to the engine. Camera code asks the ICameraSubject and ICameraLevel providers,
 * which return the fixture's own members, so a test steers the cameras by assigning fields between
 * frames.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/storage/StoredSettings.h"
#include "gameflow/GameController.h"
#include "rendering/cameras/ICameraLevel.h"
#include "rendering/cameras/ICameraSubject.h"
#include "rendering/cameras/MainCameraController.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {

// A figure whose state the test sets directly.
struct FakeSubject : ICameraSubject {
    bool outfit = true;
    vb::Vector3 pelvis{0, 1, 0};
    vb::Vector3 velocity;
    vb::Quaternion axis = vb::Quaternion::identity();
    bool alive = true, jumped = false, dunked = false, cannonBall = false, sideOnCannon = false, inPipe = false;
    float timeSinceLand = 0;
    vb::Vector3 barrel{0, 0, 1};
    // The pointers here are borrowed: whatever a test assigns must outlive the frames that read
    // it.
    const CameraConfig* vessel = nullptr;
    vb::Transform* lastProp = nullptr;

    bool HasOutfit() const override { return outfit; }
    vb::Vector3 PelvisPosition() const override { return pelvis; }
    vb::Vector3 PelvisVelocity() const override { return velocity; }
    // Position and pelvis are one point here, so moving pelvis moves both.
    vb::Vector3 Position() const override { return pelvis; }
    vb::Quaternion AxisFuture() const override { return axis; }
    bool Alive() const override { return alive; }
    bool Jumped() const override { return jumped; }
    bool HasDunked() const override { return dunked; }
    float TimeSinceLand() const override { return timeSinceLand; }
    bool InCannonBallMode() const override { return cannonBall; }
    vb::Vector3 CannonBarrelForward() const override { return barrel; }
    bool InSideOnCannonSection() const override { return sideOnCannon; }
    bool IsInPipe() const override { return inPipe; }
    const CameraConfig* VesselCameraConfig() const override { return vessel; }
    vb::Transform* LastHeldProp() const override { return lastProp; }
};

// A level with a goal, as the cameras see it.
struct FakeLevel : ICameraLevel {
    bool test = false;
    // Independent of goalCenter: a test that moves the goal sets both, or the cameras see two
    // different places.
    vb::Transform* goal = nullptr;
    vb::Vector3 goalCenter{0, 3.5f, 10};
    vb::Transform* bonusTarget = nullptr;
    // A separate switch: setting elevation alone still reports that none is needed.
    bool addedElevation = false;
    float elevation = 0;
    const GraphicsConfig* visuals = nullptr;
    bool depth = false;

    bool IsTestLevel() const override { return test; }
    vb::Transform* FirstGoal() const override { return goal; }
    vb::Vector3 GoalCenter() const override { return goalCenter; }
    vb::Transform* BonusOfferCameraTarget() const override { return bonusTarget; }
    bool NeedsAddedCameraElevation() const override { return addedElevation; }
    float AddedCameraElevation() const override { return elevation; }
    const GraphicsConfig* MapVisualsConfig() const override { return visuals; }
    bool MapUsesDepthTexture() const override { return depth; }
};

// A clean engine with a game controller, a fake figure and level, and a game camera.
class CameraFixture : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Comes before the GameController is created, so that it already finds the in-memory
        // settings.
        vb::StoredSettings::UseInMemory();
        // The flag is read at every call, so clearing subjectPresent in the middle of a test makes
        // the figure vanish from the next query on.
        ICameraSubject::SetProvider([this]() -> ICameraSubject* { return subjectPresent ? &subject : nullptr; });
        ICameraLevel::SetProvider([this]() -> ICameraLevel* { return levelPresent ? &level : nullptr; });
        game = vb::GameObject::Create("GameController")->AddComponent<GameController>();
    }
    void TearDown() override {
        // The providers are static and capture this fixture, which is gone after the test, so
        // leaving them set would leave dangling pointers.
        ICameraSubject::SetProvider(nullptr);
        ICameraLevel::SetProvider(nullptr);
        MainCameraController::SetTransitionQuery(nullptr);
        EngineFixture::TearDown();
    }

    // Needs SetUp to have run, since it registers the controller with game, which is null until
    // then.
    MainCameraController* MakeGameCamera() {
        vb::GameObject* go = vb::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->AddComponent<vb::Camera>();
        auto* controller = go->AddComponent<MainCameraController>();
        game->SetCameraController(controller);
        return controller;
    }

public:
    FakeSubject subject;
    FakeLevel level;
    bool subjectPresent = true;
    bool levelPresent = true;
    GameController* game = nullptr;
};

}  // namespace Pellow::test
