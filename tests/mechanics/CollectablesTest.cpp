#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "character/Character.h"
#include "character/ISlideRide.h"
#include "character/MechanicHandoffs.h"
#include "engine/core/Layers.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "gameflow/Level.h"
#include "mechanics/Collectable.h"
#include "mechanics/CollectableGem.h"
#include "mechanics/Crown.h"
#include "mechanics/LevelBonusTrigger.h"
#include "mechanics/PlayerStart.h"
#include "mechanics/WorldCoin.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

class CollectablesTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        LoadFixture("Collectables.json");
        vb::Engine::Step();
        gem = Find("Gem")->GetComponent<CollectableGem>();
        coin = Find("Coin")->GetComponent<WorldCoin>();
        ASSERT_NE(gem, nullptr);
        ASSERT_NE(coin, nullptr);
    }
    Vector3 PieceLocal(int i) const { return gem->Fragments()[i]->transform()->localPosition(); }
    float Alpha() const { return gem->FragmentMaterial()->GetFloat("_Alpha"); }

    CollectableGem* gem = nullptr;
    WorldCoin* coin = nullptr;
};

// Collected once per attempt; the reset makes every kind collectable again.
TEST_F(CollectablesTest, CollectedUntilTheReset) {
    auto* plain = vb::GameObject::Create("Pickup")->AddComponent<Collectable>();
    vb::Engine::Step();
    EXPECT_EQ(plain->gameObject()->tag(), "Collectable") << "tagged for the figure";
    EXPECT_EQ(gem->gameObject()->tag(), "Collectable");
    ICollectable* asFigureSeesIt = plain;
    EXPECT_FALSE(asFigureSeesIt->Collected());
    asFigureSeesIt->Collect();
    asFigureSeesIt->Collect();
    EXPECT_TRUE(plain->Collected());
    game->OnResetGame.Invoke();
    EXPECT_FALSE(plain->Collected());
}

// The player's figure collects a gem on touching it, and counts it once however often it touches.
TEST_F(CollectablesTest, TheFigureCountsAGemOnce) {
    auto* figure = vb::GameObject::Create("Figure")->AddComponent<Character>();
    vb::Collider* trigger = gem->GetComponent<vb::Collider>();
    figure->OnTriggerEnter(trigger);
    figure->OnTriggerEnter(trigger);
    EXPECT_TRUE(gem->Collected());
    EXPECT_EQ(figure->Collected(), 1);
    EXPECT_TRUE(gem->GlassFragments()->activeSelf()) << "shattered once";
}

// A coin hit twice hides once and plays its effect once; the reset shows it again.
TEST_F(CollectablesTest, ACoinHitTwicePlaysItsEffectOnce) {
    ICoinPickup* pickup = Find("Coin")->GetComponent<ICoinPickup>();  // as the ragdoll finds it
    ASSERT_EQ(pickup, coin);
    auto* vfx = Find("CoinHit")->GetComponent<vb::ParticleSystem>();
    EXPECT_FALSE(vfx->isPlaying());
    pickup->Hit();
    EXPECT_TRUE(pickup->HasBeenHit());
    EXPECT_FALSE(Find("CoinModel")->activeSelf());
    EXPECT_TRUE(vfx->isPlaying());
    vfx->Stop(true);
    pickup->Hit();
    EXPECT_FALSE(vfx->isPlaying()) << "no second effect";
    game->OnResetGame.Invoke();
    EXPECT_FALSE(coin->BeenHit());
    EXPECT_TRUE(Find("CoinModel")->activeSelf());
}

// Collect: the model hides, the glow stops, the pieces show, fall, fade out from 1 s to 2 s and hide.
TEST_F(CollectablesTest, AGemShattersAndItsPiecesFadeOut) {
    auto* glow = Find("Glow")->GetComponent<vb::ParticleSystem>();
    auto* burst = Find("Collected")->GetComponent<vb::ParticleSystem>();
    EXPECT_TRUE(glow->isPlaying());
    EXPECT_FALSE(gem->GlassFragments()->activeSelf()) << "hidden until shattered";
    EXPECT_EQ(gem->Fragments()[0]->GetComponent<vb::MeshRenderer>()->material(), gem->FragmentMaterial())
        << "the pieces share the gem's own copy of the material";
    const Vector3 start = PieceLocal(0);
    gem->Collect();
    EXPECT_TRUE(gem->Collected());
    EXPECT_FALSE(gem->Model()->activeSelf());
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_FALSE(glow->isPlaying());
    EXPECT_TRUE(gem->GlassFragments()->activeSelf());
    StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "no fade in the first second";
    EXPECT_LT(PieceLocal(0).y, start.y - 0.5f) << "the pieces fall";
    StepSeconds(0.5f);
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 1.0f);
    EXPECT_LT(gem->FragmentMaterial()->color().a, 0.9f) << "the colour's alpha follows";
    StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(gem->GlassFragments()->activeSelf()) << "hidden when the fade ends";
}

// A reset before the fade has ended: whole gem, pieces hidden at their start; collected again at once,
// the pieces stay for the whole of the new fade (the old fade must not hide them at its own end).
TEST_F(CollectablesTest, AGemCollectedAgainAfterAResetKeepsItsPiecesForTheWholeFade) {
    const Vector3 startA = PieceLocal(0), startB = PieceLocal(1);
    gem->Collect();
    StepSeconds(1.5f);  // falling and half faded
    game->OnResetGame.Invoke();
    EXPECT_FALSE(gem->Collected());
    EXPECT_TRUE(gem->Model()->activeSelf());
    EXPECT_FALSE(gem->GlassFragments()->activeSelf());
    EXPECT_LT(Vector3::Distance(PieceLocal(0), startA), 1e-4f);
    EXPECT_LT(Vector3::Distance(PieceLocal(1), startB), 1e-4f);
    EXPECT_LT(vb::Quaternion::Angle(gem->Fragments()[0]->transform()->localRotation(), vb::Quaternion::identity()), 1e-3f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(Find("Glow")->GetComponent<vb::ParticleSystem>()->isPlaying());

    gem->Collect();
    StepSeconds(0.9f);  // past the end of the first fade
    EXPECT_TRUE(gem->GlassFragments()->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    StepSeconds(1.2f);
    EXPECT_FALSE(gem->GlassFragments()->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

// The spin is 100 degrees a second of game time since the level's first attempt began, about the
// vertical only: a gem made later turns in step.
TEST_F(CollectablesTest, GemsSpinInStepWithTheGameClock) {
    StepSeconds(0.5f);
    LoadFixture("Collectables.json");
    vb::Engine::Step();
    std::vector<CollectableGem*> gems = vb::GameObject::FindObjectsOfType<CollectableGem>();
    ASSERT_EQ(gems.size(), 2u);
    StepSeconds(0.3f);
    float expected = std::fmod(100.0f * static_cast<float>(vb::Time::exactTime() - game->TimeOfLevelStart()), 360.0f);
    for (CollectableGem* g : gems) {
        Vector3 e = g->transform()->localEulerAngles();
        EXPECT_NEAR(e.x, 0, 1e-2f);
        EXPECT_NEAR(e.y, expected, 1e-2f);
        EXPECT_NEAR(e.z, 0, 1e-2f);
    }
    gem->Collect();
    Vector3 frozen = gem->transform()->localEulerAngles();
    StepSeconds(0.2f);
    EXPECT_NEAR(gem->transform()->localEulerAngles().y, frozen.y, 1e-3f) << "a collected gem stops";
}

// The bonus trigger reports to its level for ragdoll parts only; the level locates its bonus object and
// counts its collectables when activated.
TEST_F(CollectablesTest, TheLevelFindsItsBonusAndCollectables) {
    vb::GameObject* root = vb::GameObject::Create("Level");
    Level* level = root->AddComponent<Level>();
    level->SetUniqueLevelKey("BONUS_01");
    vb::GameObject::Create("PlayerStart")->AddComponent<PlayerStart>()->transform()->SetParent(root->transform());
    auto* trigger = vb::GameObject::Create("Bonus")->AddComponent<LevelBonusTrigger>();
    trigger->transform()->SetParent(root->transform());
    for (int i = 0; i < 3; ++i)
        vb::GameObject::Create("Pickup")->AddComponent<Collectable>()->transform()->SetParent(root->transform());
    level->Initiate();
    vb::StartRoutine(game, level->Activate());
    vb::Engine::StepFrames(2);
    EXPECT_EQ(level->LevelBonus(), trigger);
    EXPECT_EQ(trigger->OwnerLevel(), level);
    EXPECT_EQ(level->TotalCollectables(), 3);

    auto* other = vb::GameObject::Create("Crate")->AddComponent<vb::BoxCollider>();
    trigger->OnTriggerEnter(other);
    EXPECT_FALSE(level->BonusWon()) << "only the ragdoll wins the bonus";
    auto* limb = vb::GameObject::Create("Limb");
    limb->SetLayer(vb::Layers::NameToLayer("CharacterRagdoll"));
    trigger->OnTriggerEnter(limb->AddComponent<vb::BoxCollider>());
    EXPECT_TRUE(level->BonusWon());
}

// The crown pops from half size to full size over 0.6 s, overshooting on the way.
TEST_F(CollectablesTest, TheCrownPopsIn) {
    auto* crown = vb::GameObject::Create("Crown")->AddComponent<Crown>();
    crown->PopIn();
    EXPECT_EQ(crown->transform()->localScale(), Vector3::one() * 0.5f);
    float largest = 0;
    for (int i = 0; i < 36; ++i) {
        vb::Engine::Step();
        largest = std::max(largest, crown->transform()->localScale().x);
    }
    EXPECT_GT(largest, 1.0f) << "elastic";
    EXPECT_NEAR(crown->transform()->localScale().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace Pellow::test
