/*
 * Builds the small scene that the character tests share and gives them the steps to dress its
 * figure. SetUp makes the ground and a bare figure; no outfit exists until a test calls Equip or
 * EquipAndReset, so `rig` is null before then and Body must not be called. Equip runs the outfit's
 * coroutine by stepping the engine until the rig reports ready, and EquipAndReset goes on to the
 * start pose. Gravity and the fixed time step are engine-wide values, which is why TearDown sets
 * both again after SetUp has changed them.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "character/Character.h"
#include "character/CharacterOutfit.h"
#include "character/CharacterProps.h"
#include "character/HumanoidOutfit.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Muscle.h"
#include "engine/puppet/Puppet.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/ConfigFinder.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {

// A figure (Character, CharacterOutfit, a rotator, a prop node and two hand joints) standing on a ground
// box whose top is at y = 0, one physics step per frame.
class RigFixture : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::Time::SetFixedDeltaTime(1.0f / 60.0f);
        vb::Physics::SetGravity({0, -9, 0});
        ground = vb::GameObject::Create("Ground");
        // The box is 1 high, so a centre at -0.5 puts its top at -0.5 + 0.5 = 0. Tests read
        // heights straight off y, so the position and the size must change together.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<vb::BoxCollider>()->SetSize({40, 1, 40});

        figure = vb::GameObject::Create("Figure");
        vb::GameObject* rotator = vb::GameObject::Create("Rotator");
        rotator->transform()->SetParent(figure->transform(), false);
        vb::GameObject* props = vb::GameObject::Create("Props");
        props->transform()->SetParent(figure->transform(), false);
        character = figure->AddComponent<Character>();
        outfit = figure->AddComponent<CharacterOutfit>();
        characterProps = props->AddComponent<CharacterProps>();
        characterProps->Init(character);
        character->SetRotator(rotator->transform());
        vb::ConfigurableJoint* hands[2];
        for (int i = 0; i < 2; ++i) {
            vb::GameObject* h = vb::GameObject::Create(i == 0 ? "LeftHandJoint" : "RightHandJoint");
            // Kinematic, so that gravity doesn't pull the hand bodies away while a test steps the
            // engine.
            h->AddComponent<vb::Rigidbody>()->SetIsKinematic(true);
            hands[i] = h->AddComponent<vb::ConfigurableJoint>();
        }
        character->SetHandJoints(hands[0], hands[1]);
    }
    void TearDown() override {
        vb::Physics::SetGravity({0, -9.81f, 0});
        vb::Time::SetFixedDeltaTime(0.02f);
        EngineFixture::TearDown();
    }

    static CatalogCharacterConfig* DefaultEntry() {
        return ConfigFinder::Instance()->EconomyConfig()->CatalogCharacters.at("character_default");
    }

    // Equips the default character and steps until its rig is set up; returns the frames that took.
    int Equip(CatalogCharacterConfig* entry = nullptr, int maxFrames = 30) {
        vb::StartRoutine(outfit, outfit->SetOutfit(entry ? entry : DefaultEntry()));
        int frames = 0;
        // The limit ends the loop for a rig that never gets ready. The count alone can't tell that
        // case from a rig ready on the very last frame, so callers check RigReady or Initiated
        // afterwards.
        while (!outfit->RigReady() && frames < maxFrames) {
            vb::Engine::Step();
            ++frames;
        }
        rig = outfit->Outfit();
        return frames;
    }

    // Equips and puts the rig in its start pose at the figure's place, the start blend finished.
    void EquipAndReset() {
        Equip();
        ASSERT_TRUE(outfit->RigReady());
        outfit->Reset(figure->transform()->position());
        // Ten frames of 1/60 s are about 0.17 s, longer than the 0.1 s over which the mapping
        // weight eases out after a reset.
        vb::Engine::StepFrames(10);
    }

    // Gives null for a name without a muscle, and needs `rig`, so Equip has to come first.
    vb::Rigidbody* Body(const char* bone) const {
        vb::Muscle* m = rig->Puppet()->GetMuscle(std::string(bone));
        return m ? m->rigidbody() : nullptr;
    }

    vb::GameObject* ground = nullptr;
    vb::GameObject* figure = nullptr;
    Character* character = nullptr;
    CharacterOutfit* outfit = nullptr;
    CharacterProps* characterProps = nullptr;
    HumanoidOutfit* rig = nullptr;
};

}  // namespace Pellow::test
