#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/config/ConfigFinder.h"
#include "gameflow/Level.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/TrajectoryPredictor.h"
#include "gameflow/aids/LaunchPreview.h"
#include "gameflow/aids/LevelTrajectoryPrediction.h"
#include "gameflow/aids/TrajectoryTracer.h"
#include "mechanics/LandingSpot.h"
#include "mechanics/PlayerStart.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

// A real rig as the prediction figure, on a level with one start point.
class LevelTrajectoryPredictionTest : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        _player = ConfigFinder::Instance()->PlayerConfig();
        _config = ConfigFinder::Instance()->TrajectoryPredictorConfig();
        _savedJumpForce = _player->JumpForce;
        _savedRadius = _player->CharacterColliderRadius;
        _savedLayers = _config->CollidableLayers;
        // A short hop, so every angle of the sweep comes down within the simulated horizon.
        _player->JumpForce = 15.0f;
        _player->CharacterColliderRadius = 0.5f;
        // Only the level's own objects: not the test's ground nor the figure's ragdoll.
        _config->CollidableLayers = 1 << vb::Layers::NameToLayer("Water");
        EquipAndReset();
        _predictor = vb::GameObject::Create("Predictor")->AddComponent<TrajectoryPredictor>();
        _predictor->SetFigure(character, rig);
        _level = vb::GameObject::Create("Level")->AddComponent<Level>();
        auto* startObject = vb::GameObject::Create("Start");
        startObject->transform()->SetParent(_level->transform(), false);
        _start = startObject->AddComponent<PlayerStart>();
        _aid = vb::GameObject::Create("Aid")->AddComponent<LevelTrajectoryPrediction>();
        _aid->SetPredictor(_predictor);
    }
    void TearDown() override {
        _player->JumpForce = _savedJumpForce;
        _player->CharacterColliderRadius = _savedRadius;
        _config->CollidableLayers = _savedLayers;
        RigFixture::TearDown();
    }

    // A landing spot whose top is at `top`, carrying the start's first target.
    LandingSpot* AddLandingSpot(const Vector3& centre, float top) {
        auto* spot = vb::GameObject::Create("Spot");
        spot->SetTag("LandingSpot");
        spot->SetLayer(vb::Layers::NameToLayer("Water"));
        spot->transform()->SetPosition({centre.x, top - 0.25f, centre.z});
        spot->AddComponent<vb::BoxCollider>()->SetSize({3, 0.5f, 3});
        auto* target = spot->AddComponent<LevelTarget>();
        target->SwitchLevelTargetTransform(spot->transform());
        _start->SetLevelTarget(target);
        return spot->AddComponent<LandingSpot>();
    }

    // Where the sphere of an arc from `from` with `velocity` comes down to touch height `top`.
    static Vector3 TouchDown(const Vector3& from, const Vector3& velocity, float top, float radius, float g) {
        float rise = top + radius - from.y;
        float t = (velocity.y + std::sqrt(velocity.y * velocity.y - 2 * g * rise)) / g;
        return from + Vector3(velocity.x, 0, velocity.z) * t;
    }

    // Runs the sweep one frame at a time; returns the frames it took.
    int Sweep() {
        _aid->CalculatePerfect(_level);
        int frames = 0;
        while (_aid->CalculatingPerfect() && frames < 400) {
            _aid->Update();
            ++frames;
        }
        return frames;
    }

    PlayerConfig* _player = nullptr;
    TrajectoryPredictorConfig* _config = nullptr;
    TrajectoryPredictor* _predictor = nullptr;
    Level* _level = nullptr;
    PlayerStart* _start = nullptr;
    LevelTrajectoryPrediction* _aid = nullptr;
    float _savedJumpForce = 0, _savedRadius = 0;
    int32_t _savedLayers = 0;
};

TEST_F(LevelTrajectoryPredictionTest, PreviewGivesTheJumpsVelocityWithoutLeaningTheFigure) {
    vb::Transform* pivot = rig->LeanPivot();
    ASSERT_NE(pivot, nullptr);
    struct Case {
        float angle;
        float launched;  // what the jump flies at: within the perfect range it snaps to the perfect angle
    };
    const float perfect = character->Level().perfectAngle;
    for (Case c : {Case{perfect - _player->PerfectRange - 8, perfect - _player->PerfectRange - 8},
                   Case{perfect - _player->PerfectRange / 2, perfect}}) {
        const vb::Quaternion poseBefore = pivot->localRotation();
        const float launchAngleBefore = character->LaunchAngle();
        auto info = _predictor->CalculateTrajectory(c.angle, false);
        ASSERT_TRUE(info);
        const Vector3 previewed = _predictor->Trajectories().at(0).Velocity;
        // The figure is left exactly as it stood.
        EXPECT_EQ(pivot->localRotation(), poseBefore) << c.angle;
        EXPECT_EQ(character->LaunchAngle(), launchAngleBefore) << c.angle;

        // The jump itself, leaned to the same angle, flies along the previewed velocity.
        character->SetLeanFromAngle(c.angle);
        character->Jump(perfect, 1.0f);
        const Vector3 jumped = character->LaunchDirection() * _player->JumpForce;
        EXPECT_LT(Vector3::Distance(previewed, jumped), 1e-3f) << c.angle;
        float fromVertical = std::acos(Vector3::Dot(previewed.normalized(), Vector3::up())) * vb::Mathf::Rad2Deg;
        EXPECT_NEAR(fromVertical, c.launched, 0.01f) << c.angle;
        outfit->Reset(figure->transform()->position());
        character->SetJumped(false);
    }
}

TEST_F(LevelTrajectoryPredictionTest, SweepFindsTheAngleThatLandsOnTheFirstTarget) {
    constexpr float cPerfect = 20.0f;
    const float g = 9.0f;  // the game configuration's gravity, which the sweep sets
    // Aim roughly ahead first, so the start faces that way; then place the spot where a 20 degree
    // jump of this figure comes down.
    AddLandingSpot({10, 0, 0}, 0.0f);
    _aid->SetupTrajectory(_level);
    _start->FaceTowardsTarget();
    _aid->Update();
    const Vector3 from = rig->CenterOfMassTransform()->position();
    const Vector3 v = PreviewJumpVelocity(*character, cPerfect, *_player, false);
    ASSERT_GT(v.x, 0.0f) << "the figure jumps towards the target it faces";
    Vector3 landing = TouchDown(from, v, 0.0f, _player->CharacterColliderRadius, g);
    vb::GameObject::Find("Spot")->transform()->SetPosition({landing.x, -0.25f, landing.z});

    vb::LogCapture log;
    int frames = Sweep();
    EXPECT_EQ(frames, 300);  // 0 to 60 degrees in steps of 0.2
    EXPECT_NEAR(_level->PerfectAngle(), cPerfect, 0.41f);
    EXPECT_EQ(_level->TestAngle(), _level->PerfectAngle());
    EXPECT_LT(_aid->BestDistanceFromPerfect(), 0.3f);
    EXPECT_EQ(log.Count("Perfect Angle = ", vb::LogLevel::Error), 1);
}

TEST_F(LevelTrajectoryPredictionTest, NoReachableTargetEndsWithAngleZero) {
    AddLandingSpot({500, 0, 0}, 0.0f);
    Sweep();
    EXPECT_EQ(_level->PerfectAngle(), 0.0f);
    EXPECT_EQ(_aid->BestDistanceFromPerfect(), 999.0f);
}

TEST_F(LevelTrajectoryPredictionTest, TwoStartPointsAreReported) {
    auto* second = vb::GameObject::Create("Start2");
    second->transform()->SetParent(_level->transform(), false);
    second->AddComponent<PlayerStart>();
    vb::LogCapture log;
    _aid->SetupTrajectory(_level);
    EXPECT_EQ(log.Count("Problem locating playerstart! '2' found", vb::LogLevel::Error), 1);
    EXPECT_EQ(_aid->Start(), nullptr);
}

class TrajectoryTracerTest : public vb::test::EngineFixture {};

TEST_F(TrajectoryTracerTest, DunkSpreadIsLargestMinusSmallest) {
    auto* tracer = vb::GameObject::Create("Tracer")->AddComponent<TrajectoryTracer>();
    EXPECT_EQ(tracer->DistanceBetweenDunks(), 0.0f);
    tracer->RecordDunk({2, 0, 5});
    EXPECT_EQ(tracer->DistanceBetweenDunks(), 0.0f);
    tracer->RecordDunk({-1, 3, 0});
    tracer->RecordDunk({0.5f, 0, 9});
    EXPECT_FLOAT_EQ(tracer->DistanceBetweenDunks(), 3.0f);
    EXPECT_EQ(tracer->TimesDunked(), 3);
}

}  // namespace
}  // namespace Pellow::test
