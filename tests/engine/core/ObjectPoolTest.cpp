#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "tests/engine/core/TestComponents.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {

// Gives its object back to the pool when it is disabled, as a projectile's own component would.
class ReturnWhenDisabled : public Component {
public:
    int returns = 0;
    void OnDisable() override {
        ++returns;
        ObjectPool::Return(gameObject());
    }
};
VB_COMPONENT(ReturnWhenDisabled);

namespace {

class ObjectPoolTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        CallLog().clear();
        prefab = GameObject::Create("Shot");
        prefab->transform()->SetLocalScale({2, 3, 4});
        prefab->AddComponent<Recorder>()->speed = 7;
        prefab->SetActive(false);  // templates wait inactive in the scene
    }
    GameObject* prefab = nullptr;
};

// A new copy when none is free, the returned one when there is; each comes out active where asked.
TEST_F(ObjectPoolTest, SpawnReusesAReturnedCopy) {
    GameObject* a = ObjectPool::Spawn(prefab, {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, prefab);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_FALSE(prefab->activeSelf()) << "the template stays as it was";
    EXPECT_EQ(a->GetComponent<Recorder>()->speed, 7) << "a copy of the template's fields";
    EXPECT_LT(Vector3::Distance(a->transform()->position(), {1, 2, 3}), 1e-5f);
    EXPECT_LT(Quaternion::Angle(a->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);
    GameObject* b = ObjectPool::Spawn(prefab, {}, Quaternion::identity());
    EXPECT_NE(a, b) << "a is still out";

    EXPECT_TRUE(ObjectPool::Return(a));
    EXPECT_FALSE(a->activeSelf()) << "returned at once";
    EXPECT_EQ(ObjectPool::FreeCount(prefab), 1);
    EXPECT_FALSE(ObjectPool::Return(a)) << "a copy goes back once";
    EXPECT_EQ(ObjectPool::FreeCount(prefab), 1);

    GameObject* c = ObjectPool::Spawn(prefab, {5, 0, 0}, Quaternion::identity());
    EXPECT_EQ(c, a) << "reused";
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_LT(Vector3::Distance(c->transform()->position(), {5, 0, 0}), 1e-5f);
    EXPECT_EQ(ObjectPool::FreeCount(prefab), 0);
    EXPECT_EQ(CountCalls("Shot(Clone).Awake"), 2) << "a reused copy is not woken again";
}

// A copy shrunk to nothing before it went back comes out again at the template's scale.
TEST_F(ObjectPoolTest, AReusedCopyHasTheTemplatesScale) {
    GameObject* a = ObjectPool::Spawn(prefab, {}, Quaternion::identity());
    a->transform()->SetLocalScale(Vector3::zero());
    ObjectPool::Return(a);
    GameObject* again = ObjectPool::Spawn(prefab, {}, Quaternion::identity());
    ASSERT_EQ(again, a);
    EXPECT_EQ(again->transform()->localScale(), Vector3(2, 3, 4));
}

// Only the pool's copies go back; a dead copy is never handed out again.
TEST_F(ObjectPoolTest, OnlyLiveCopiesOfThePoolAreKept) {
    GameObject* stranger = GameObject::Create("Stranger");
    EXPECT_FALSE(ObjectPool::Return(stranger));
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_FALSE(ObjectPool::IsPooled(stranger));
    EXPECT_EQ(ObjectPool::Spawn(nullptr, {}, Quaternion::identity()), nullptr);

    GameObject* a = ObjectPool::Spawn(prefab, {}, Quaternion::identity());
    EXPECT_TRUE(ObjectPool::IsPooled(a));
    ObjectPool::Return(a);
    DestroyImmediate(a);
    EXPECT_EQ(ObjectPool::FreeCount(prefab), 0);
    GameObject* fresh = ObjectPool::Spawn(prefab, {}, Quaternion::identity());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());
}

// Deactivating a copy whose component returns it on disable puts it back once; so does returning it
// directly while that component listens.
TEST_F(ObjectPoolTest, AComponentThatReturnsItsObjectWhenDisabled) {
    prefab->AddComponent<ReturnWhenDisabled>();
    GameObject* a = ObjectPool::Spawn(prefab, {}, Quaternion::identity());
    a->SetActive(false);
    EXPECT_EQ(ObjectPool::FreeCount(prefab), 1);
    GameObject* b = ObjectPool::Spawn(prefab, {}, Quaternion::identity());
    ASSERT_EQ(b, a);
    EXPECT_TRUE(ObjectPool::Return(b));
    EXPECT_EQ(ObjectPool::FreeCount(prefab), 1);
    EXPECT_EQ(b->GetComponent<ReturnWhenDisabled>()->returns, 2);
}

}  // namespace
}  // namespace vb::test
