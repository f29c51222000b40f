#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "mechanics/Explosive.h"
#include "mechanics/ExplosiveTrigger.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

// A keg standing still at the origin (a trigger box, a charge that throws only the crate's layer, and
// its fuse lit by the ragdoll's layer), a weightless crate beside it, and balls dropped into the keg.
class ExplosiveTriggerTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        vb::GameObject* keg = vb::GameObject::Create("Keg");
        keg->AddComponent<vb::BoxCollider>()->SetIsTrigger(true);
        charge = keg->AddComponent<Explosive>();
        charge->SetRandomMaxMarginMultiplier(0);
        charge->SetExplosionRadius(4);
        charge->SetLayersToHit(1 << vb::Layers::NameToLayer("TransparentFX"));
        fuse = keg->AddComponent<ExplosiveTrigger>();
        fuse->SetLayersToTrigger(1 << vb::Layers::NameToLayer("CharacterRagdoll"));
        vb::GameObject* box = vb::GameObject::Create("Crate");
        box->SetLayer(vb::Layers::NameToLayer("TransparentFX"));
        box->transform()->SetPosition({2, 0, 0});
        crate = box->AddComponent<vb::Rigidbody>();
        crate->SetUseGravity(false);
        box->AddComponent<vb::BoxCollider>();
        vb::Engine::Step();
    }
    // A ball on `layer` dropped from just above the keg; the frames it falls through it.
    vb::GameObject* Drop(const char* layer) {
        vb::GameObject* ball = vb::GameObject::Create(std::string("Ball-") + layer);
        ball->SetLayer(vb::Layers::NameToLayer(layer));
        ball->transform()->SetPosition({0, 1.2f, 0});
        ball->AddComponent<vb::Rigidbody>();
        ball->AddComponent<vb::SphereCollider>()->SetRadius(0.2f);
        StepSeconds(0.5f);
        return ball;
    }
    float CrateSpeed() const { return crate->velocity().magnitude(); }
    void StillCrate() {
        crate->SetVelocity(Vector3::zero());
        crate->SetAngularVelocity(Vector3::zero());
        crate->transform()->SetPosition({2, 0, 0});
        crate->SetPosition({2, 0, 0});
    }

    Explosive* charge = nullptr;
    ExplosiveTrigger* fuse = nullptr;
    vb::Rigidbody* crate = nullptr;
};

// Only a body on the fuse's layers lights it; it goes off once an attempt, throwing what the charge
// hits, and the game reset lights it again for the next attempt.
TEST_F(ExplosiveTriggerTest, OnlyItsLayersLightItOnceAnAttemptAndTheResetReArmsIt) {
    Drop("Default");
    EXPECT_FALSE(fuse->HasExploded()) << "a body on another layer lit the fuse";
    EXPECT_LT(CrateSpeed(), 0.01f);

    Drop("CharacterRagdoll");
    ASSERT_TRUE(fuse->HasExploded());
    EXPECT_GT(CrateSpeed(), 1.0f) << "the blast did not throw the crate";
    ASSERT_EQ(charge->RigidbodiesInRadius().size(), 1u) << "the balls are not on the charge's layers";

    StillCrate();
    Drop("CharacterRagdoll");
    EXPECT_LT(CrateSpeed(), 0.01f) << "the charge went off twice in one attempt";

    game->OnResetGame.Invoke();
    EXPECT_FALSE(fuse->HasExploded());
    StillCrate();
    Drop("CharacterRagdoll");
    EXPECT_TRUE(fuse->HasExploded());
    EXPECT_GT(CrateSpeed(), 1.0f) << "the reset did not re-arm the fuse";
}

// A fuse with no charge of its own or named, or nothing to touch, is reported by the data check.
TEST_F(ExplosiveTriggerTest, DataCheckNamesAFuseWithoutACharge) {
    vb::GameObject* bare = vb::GameObject::Create("BareFuse");
    auto* lonely = bare->AddComponent<ExplosiveTrigger>();
    std::vector<std::string> problems;
    lonely->CheckData(problems);
    ASSERT_EQ(problems.size(), 2u);
    problems.clear();
    fuse->CheckData(problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(fuse->GetExplosive(), charge) << "the charge on its own object is taken";
}

}  // namespace
}  // namespace Pellow::test
