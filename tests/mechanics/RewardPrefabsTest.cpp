#include <gtest/gtest.h>

#include "engine/core/ObjectPool.h"
#include "engine/physics/Rigidbody.h"
#include "mechanics/CollectableGem.h"
#include "mechanics/LevelCannon.h"
#include "mechanics/WorldCoin.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

class RewardPrefabsTest : public MechanicsFixture {};

// The prefabs of the pickups and props read cleanly and report no designer problems.
TEST_F(RewardPrefabsTest, PrefabsLoadWithoutProblems) {
    for (const char* name : {"Gem", "WorldCoin", "LevelCannon", "Boombox"}) {
        SCOPED_TRACE(name);
        vb::LogCapture log;
        auto problems = vb::SceneFile::Check(vb::SceneFile::PrefabPath(name));
        for (auto& p : problems) ADD_FAILURE() << p;
        EXPECT_EQ(log.Count("unknown field", vb::LogLevel::Warning), 0);
    }
}

// A placed gem and coin work from their prefabs: the figure's tag, the pieces, the coin's model.
TEST_F(RewardPrefabsTest, APlacedGemAndCoinWork) {
    vb::GameObject* gemObject = vb::SceneFile::InstantiatePrefab("Gem");
    vb::GameObject* coinObject = vb::SceneFile::InstantiatePrefab("WorldCoin");
    ASSERT_NE(gemObject, nullptr);
    ASSERT_NE(coinObject, nullptr);
    vb::Engine::Step();
    auto* gem = gemObject->GetComponent<CollectableGem>();
    EXPECT_EQ(gemObject->tag(), "Collectable");
    EXPECT_EQ(gem->Fragments().size(), 4u);
    gem->Collect();
    EXPECT_TRUE(gem->GlassFragments()->activeSelf());
    auto* coin = coinObject->GetComponent<WorldCoin>();
    EXPECT_EQ(coinObject->tag(), "Coin");
    coin->Hit();
    EXPECT_TRUE(coin->BeenHit());
}

// The level cannon's projectile template waits inactive and already carries its re-pooler.
TEST_F(RewardPrefabsTest, TheLevelCannonFiresItsTemplate) {
    vb::GameObject* launcher = vb::SceneFile::InstantiatePrefab("LevelCannon");
    auto* cannon = launcher->GetComponent<LevelCannon>();
    ASSERT_NE(cannon->ProjectileTemplate(), nullptr);
    EXPECT_FALSE(cannon->ProjectileTemplate()->gameObject()->activeSelf());
    StepSeconds(1.05f);
    int out = 0;
    for (vb::Rigidbody* b : vb::GameObject::FindObjectsOfType<vb::Rigidbody>())
        if (vb::ObjectPool::IsPooled(b->gameObject())) ++out;
    EXPECT_EQ(out, 1);
}

}  // namespace
}  // namespace Pellow::test
