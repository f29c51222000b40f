#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "mechanics/Vehicle.h"
#include "mechanics/VehicleDamage.h"
#include "mechanics/VehicleVisual.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

constexpr float cStep = 1.0f / 60.0f;

class VehicleTest : public MechanicsFixture {
protected:
    // The game controller sets the world's gravity every frame; a test that chooses its own stops it.
    void NoGameGravity() {
        game->SetEnabled(false);
        vb::Physics::SetGravity({});
    }
    void SetUp() override {
        MechanicsFixture::SetUp();
        LoadFixture("Vehicle.json");
        vehicle = Find("Car")->GetComponent<Vehicle>();
        damage = Find("Car")->GetComponent<VehicleDamage>();
        visual = Find("Car")->GetComponent<VehicleVisual>();
        vb::Engine::Step();
    }
    Vehicle* vehicle = nullptr;
    VehicleDamage* damage = nullptr;
    VehicleVisual* visual = nullptr;
};

// Each physics step takes 2 % of the sideways momentum away; forward motion is left alone.
TEST_F(VehicleTest, LosesTwoPercentOfItsSidewaysMomentumPerStep) {
    NoGameGravity();
    vb::Rigidbody* body = vehicle->RigidBody();
    body->transform()->SetRotation(vb::Quaternion::Euler(0, 30, 0));
    vb::Engine::Step();
    const vb::Vector3 right = vehicle->transform()->right();
    const vb::Vector3 forward = vehicle->transform()->forward();
    body->SetAngularVelocity({});
    body->SetVelocity(right * 10 + forward * 4);
    vb::Engine::Step();
    EXPECT_NEAR(vb::Vector3::Dot(body->velocity(), right), 9.8f, 1e-3f);
    EXPECT_NEAR(vb::Vector3::Dot(body->velocity(), forward), 4.0f, 1e-3f);
    EXPECT_FALSE(vehicle->HasTraction()) << "nobody sits in it, so traction is never tested";
}

// With health 120, damage counts only for hits above 10 and sets the engine on fire once it passes
// the health; the explosion comes ten seconds after the fire.
TEST_F(VehicleTest, HitsAddUpToFireAndTheExplosionTenSecondsLater) {
    struct Hit {
        float speed;
        float damageAfter;
        bool burning;
    };
    ASSERT_EQ(vehicle->Health(), 120);
    for (Hit hit : {Hit{10, 0, false}, Hit{50, 50, false}, Hit{50, 100, false}, Hit{20, 120, false},
                    Hit{10.5f, 130.5f, true}, Hit{40, 130.5f, true}}) {
        SCOPED_TRACE(hit.speed);
        damage->TakeHit(hit.speed);
        EXPECT_FLOAT_EQ(damage->DamageTaken(), hit.damageAfter);
        EXPECT_EQ(damage->IsBurning(), hit.burning);
    }
    ASSERT_NE(visual->EngineFire(), nullptr);
    EXPECT_TRUE(visual->EngineFire()->isPlaying());
    EXPECT_EQ(visual->EngineFire()->transform()->parent()->gameObject()->name(), "Engine");
    StepSeconds(9.8f);
    EXPECT_FALSE(damage->Exploded());
    EXPECT_TRUE(vehicle->Drivable());
    StepSeconds(0.4f);
    EXPECT_TRUE(damage->Exploded());
    EXPECT_FALSE(vehicle->Drivable());
    EXPECT_GT(vehicle->RigidBody()->velocity().y, 1.5f) << "thrown up by the blast";
    EXPECT_NE(Find("VehicleExplode"), nullptr);
}

TEST_F(VehicleTest, ExactlyTheHealthDoesNotStartTheFire) {
    for (float speed : {60.0f, 60.0f}) damage->TakeHit(speed);
    EXPECT_FLOAT_EQ(damage->DamageTaken(), 120);
    EXPECT_FALSE(damage->IsBurning());
}

// A real hit: the car rolled into a wall at 30 takes damage from the collision's relative speed.
TEST_F(VehicleTest, ACollisionAboveTenDamages) {
    NoGameGravity();
    vb::GameObject* wall = vb::GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 1, 6});
    wall->AddComponent<vb::BoxCollider>()->SetSize({10, 4, 1});
    vehicle->RigidBody()->SetVelocity({0, 0, 30});
    StepSeconds(0.5f);
    EXPECT_NEAR(damage->DamageTaken(), 30, 1.5f);
}

TEST_F(VehicleTest, TyresLeaveTracks) {
    ASSERT_EQ(visual->TireTracks().size(), 2u);
    vb::TrailRenderer* trail = visual->TireTracks()[0].get();
    EXPECT_EQ(trail->transform()->parent()->gameObject()->name(), "TyreL");
    NoGameGravity();
    vehicle->RigidBody()->SetVelocity({0, 0, 5});
    StepSeconds(1);
    EXPECT_GT(trail->positionCount(), 10);
    EXPECT_GT(trail->positions().front().z - trail->positions().back().z, 3.0f) << "newest point first";
}

// Once occupied, the car tests its traction every frame: on the ground it brakes its level speed by 1 %
// per step and turns towards a drive direction by at most 4 degrees a call; off the ground it turns
// by 2 and rights itself.
TEST_F(VehicleTest, AnOccupiedCarTestsTractionBrakesAndTurns) {
    vb::Rigidbody* body = vehicle->RigidBody();
    StepSeconds(0.5f);
    vehicle->SetOccupied(true);
    vb::Engine::Step();
    ASSERT_TRUE(vehicle->HasTraction());
    // Held just clear of the ground, within the traction ray, so that only the brake acts.
    NoGameGravity();
    body->SetPosition({0, 0.9f, 0});
    body->SetVelocity({});
    vb::Engine::Step();
    ASSERT_TRUE(vehicle->HasTraction());
    body->SetVelocity({0, 0, 10});
    vb::Engine::Step();
    EXPECT_NEAR(body->velocity().z, 9.9f, 0.005f);

    struct Row {
        const char* name;
        float height;
        float step;
    };
    for (Row row : {Row{"on the ground", 0.5f, 4}, Row{"in the air", 6, 2}}) {
        SCOPED_TRACE(row.name);
        NoGameGravity();
        body->SetVelocity({});
        body->SetAngularVelocity({});
        body->SetPosition({0, row.height, 0});
        body->SetRotation(vb::Quaternion::identity());
        vb::Engine::Step();
        EXPECT_EQ(vehicle->HasTraction(), row.height < 1);
        const vb::Quaternion before = body->rotation();
        vehicle->MoveInDirection({1, 0, 0});
        EXPECT_NEAR(vb::Quaternion::Angle(before, body->rotation()), row.step, 0.05f);
        // It turns towards facing away from the direction (the drive pushes along minus forward).
        EXPECT_LT(vb::Vector3::Dot(body->rotation() * vb::Vector3::forward(), vb::Vector3::right()), 0);
    }
    // Tilted in the air it is torqued back upright.
    body->SetRotation(vb::Quaternion::Euler(0, 0, 40));
    body->SetAngularVelocity({});
    vb::Engine::Step();
    ASSERT_FALSE(vehicle->HasTraction());
    const vb::Vector3 w = body->angularVelocity();
    EXPECT_LT(w.z, -1e-3f) << "rolled back towards upright";
}

// Missing parts are reported, and play copes with them.
TEST_F(VehicleTest, PartsWithoutVehicleOrBodyLogAndDoNothing) {
    vb::LogCapture log;
    vb::GameObject* go = vb::GameObject::Create("Loose");
    auto* lonelyDamage = go->AddComponent<VehicleDamage>();
    auto* lonelyVisual = go->AddComponent<VehicleVisual>();
    std::vector<std::string> problems;
    lonelyDamage->CheckData(problems);
    lonelyVisual->CheckData(problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("field '_vehicle'"), std::string::npos);
    EXPECT_NE(problems[1].find("field '_vehicleBody'"), std::string::npos);
    vb::Engine::Step();
    EXPECT_TRUE(log.Contains("No vehicle passed into VehicelDamage!"));
    EXPECT_TRUE(log.Contains("No vehicle body passed in!"));
    EXPECT_TRUE(log.Contains("INVALID FIELDS IN VEHICLE VISUALS!"));
    lonelyDamage->TakeHit(200);
    lonelyVisual->ShowEngineFire(true);
    lonelyVisual->Explode();
    EXPECT_EQ(lonelyDamage->DamageTaken(), 0);
    EXPECT_EQ(lonelyVisual->EngineFire(), nullptr);
}

}  // namespace
}  // namespace Pellow::test
