#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelTarget.h"
#include "mechanics/Vessel.h"
#include "mechanics/VesselDetachVolume.h"
#include "mechanics/WendleSplineGenerator.h"
#include "tests/character/RigFixture.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {

// The player's figure beside the ride of tests/fixtures/mechanics/VesselRide.json: a cart at rest on
// a rail track that runs along +z at height 1, a detach volume at z = 30 aiming at a target at z = 52.
class VesselRideTest : public RigFixture {
protected:
    // The game controller sets the world's gravity every frame; a test that chooses its own stops it.
    void NoGameGravity() {
        game->SetEnabled(false);
        vb::Physics::SetGravity({});
    }
    void SetUp() override {
        RigFixture::SetUp();
        game = vb::GameObject::Create("GameController")->AddComponent<GameController>();
        game->SetGameInProgress(true);
        EquipAndReset();
        character->Init(true, "Player");
        LoadRide();
        vessel = Find("Cart")->GetComponent<Vessel>();
        volume = Find("DetachVolume")->GetComponent<VesselDetachVolume>();
        track = Find("Track")->GetComponent<WendleSplineGenerator>();
        target = Find("NextTarget")->GetComponent<LevelTarget>();
        vb::Engine::Step();
        game->OnResetGame.Invoke();
        vb::Engine::StepFrames(2);
    }
    static void LoadRide() {
        struct Loader : MechanicsFixture {
            static void Load() { LoadFixture("VesselRide.json"); }
        };
        Loader::Load();
    }
    static vb::GameObject* Find(const std::string& name) {
        for (vb::Transform* t : vb::GameObject::FindObjectsOfType<vb::Transform>(true))
            if (t->gameObject()->name() == name) return t->gameObject();
        return nullptr;
    }
    // The figure in the air with its ragdoll active, flying with `velocity`.
    void Launch(const vb::Vector3& at, const vb::Vector3& velocity) {
        figure->transform()->SetPosition(at);
        character->Reset(figure->transform());
        vb::Engine::StepFrames(5);
        character->SetJumped(true);
        rig->ActivateRagdoll();
        rig->ShootRagdoll(velocity, true);
    }
    // The figure riding the cart, the cart moving along the track at `speed`.
    void Ride(float speed) {
        Launch(vessel->PelvisAttachmentPoint() + vb::Vector3(0, -1, 0), {});
        rig->AttachToVessel(vessel);
        ASSERT_EQ(vessel->Character(), character);
        vessel->Rigidbody()->SetVelocity({0, 0, speed});
    }
    vb::Vector3 PelvisVelocity() const { return rig->RagdollPelvis()->velocity(); }

    GameController* game = nullptr;
    Vessel* vessel = nullptr;
    VesselDetachVolume* volume = nullptr;
    WendleSplineGenerator* track = nullptr;
    LevelTarget* target = nullptr;
};

}  // namespace Pellow::test
