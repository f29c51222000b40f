/*
 * Loads the prefabs of pickups and props by name and checks that their data is complete and that
 * the objects built from them work when used. The first test only runs the data check on the
 * prefab files, while the next two build live objects, step the engine and call or watch their
 * components. The last one builds bare objects in code instead, to see that a missing sibling
 * component is reported and that adding it ends the report.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/ObjectPool.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "mechanics/CircuitTextureScroll.h"
#include "mechanics/LevelBonusTrigger.h"
#include "mechanics/RandomForce.h"
#include "mechanics/UVAnimator.h"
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
        // The capture has to exist before the check runs, or its warnings would go uncounted. A
        // new one for each prefab keeps the count tied to the name in the trace.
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
    // Both pointers are used without a further test below, so a prefab that fails to build must
    // end the test here.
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
    // This reads the template's own switch, so it has to be inactive itself and not merely sit
    // under an inactive parent.
    EXPECT_FALSE(cannon->ProjectileTemplate()->gameObject()->activeSelf());
    StepSeconds(1.05f);
    // Only bodies on pooled objects count as shots, so other bodies in the scene do not matter.
    // The count must be exactly one: a second shot within 1.05 s fails the test just as no shot
    // does.
    int out = 0;
    for (vb::Rigidbody* b : vb::GameObject::FindObjectsOfType<vb::Rigidbody>())
        if (vb::ObjectPool::IsPooled(b->gameObject())) ++out;
    EXPECT_EQ(out, 1);
}

// Props that need a sibling component say so to the data check when it is missing, and say nothing once
// it is there.
TEST_F(RewardPrefabsTest, PropsWithoutWhatTheyActOnAreReported) {
    // One case: `add` puts the prop on an empty object and returns it as a plain component, so one
    // loop can check them all. `complete` then adds the missing sibling, and `problem` is the
    // whole expected message, compared word for word.
    struct Row {
        const char* name;
        std::function<vb::Component*(vb::GameObject*)> add;
        std::function<void(vb::GameObject*)> complete;
        const char* problem;
    };
    // For the bonus trigger a collider alone is not the complete case: its row also makes the
    // collider a trigger, which is what the message asks for.
    const Row rows[] = {
        {"UVAnimator", [](vb::GameObject* g) { return g->AddComponent<UVAnimator>(); },
         [](vb::GameObject* g) { g->AddComponent<vb::MeshRenderer>(); }, "UVAnimator: no mesh renderer on its object to blink"},
        {"CircuitTextureScroll", [](vb::GameObject* g) { return g->AddComponent<CircuitTextureScroll>(); },
         [](vb::GameObject* g) { g->AddComponent<vb::ParticleSystem>(); },
         "CircuitTextureScroll: no particle system on its object to scroll"},
        {"RandomForce", [](vb::GameObject* g) { return g->AddComponent<RandomForce>(); },
         [](vb::GameObject* g) { g->AddComponent<vb::Rigidbody>(); }, "RandomForce: no rigid body on its object to shove"},
        {"LevelBonusTrigger", [](vb::GameObject* g) { return g->AddComponent<LevelBonusTrigger>(); },
         [](vb::GameObject* g) { g->AddComponent<vb::BoxCollider>()->SetIsTrigger(true); },
         "LevelBonusTrigger: no trigger collider on its object for the ragdoll to enter"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vb::GameObject* go = vb::GameObject::Create(row.name);
        vb::Component* c = row.add(go);
        std::vector<std::string> problems;
        c->CheckData(problems);
        // Exactly one problem is required before the first entry is read, since an empty list has
        // no entry 0.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0], row.problem);
        row.complete(go);
        // Emptied so that the first message cannot be taken for a result of the second check. That
        // check runs on the same component, so it must look for the sibling anew each time.
        problems.clear();
        c->CheckData(problems);
        EXPECT_TRUE(problems.empty());
    }
}

}  // namespace
}  // namespace Pellow::test
