/*
 * Checks how the kit's two kinds of singleton come into being, how duplicates are resolved and
 * when an instance ends. The component kind is tested inside a running engine, where a step is
 * needed before a destroyed object or component is really gone. The plain kind needs no engine and
 * is tested with threads that all ask for it at about the same time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "kit/core/BLSingleton.h"
#include "kit/core/tools/Singleton.h"
#include "tests/support/EngineFixture.h"

namespace Brightloop::test {
namespace {

class Gadget : public BLSingleton<Gadget> {};

struct Counted {
    static inline std::atomic<int> constructed{0};
    Counted() {
        ++constructed;
        // The pause keeps construction running for 20 ms, long enough for other threads to arrive
        // while it is unfinished. Without it the first thread might be done before the rest have
        // started.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

using KitSingletonTest = vb::test::EngineFixture;

TEST_F(KitSingletonTest, OfTwoComponentsTheFirstStaysAndTheOtherComponentGoes) {
    vb::GameObject* a = vb::GameObject::Create("A");
    vb::GameObject* b = vb::GameObject::Create("B");
    Gadget* first = a->AddComponent<Gadget>();
    b->AddComponent<Gadget>();
    EXPECT_EQ(Gadget::Instance(), first);
    // The duplicate component is removed during a frame, not inside AddComponent, so the check has
    // to come after a step.
    vb::Engine::Step();
    EXPECT_EQ(b->GetComponent<Gadget>(), nullptr) << "the second component is destroyed";
    EXPECT_NE(vb::GameObject::Find("B"), nullptr) << "its object stays";
    EXPECT_EQ(a->scene(), vb::SceneManager::dontDestroyOnLoadScene()) << "a root instance survives scene loads";
}

TEST_F(KitSingletonTest, WithoutOneAnObjectNamedForTheTypeIsCreatedOnce) {
    vb::LogCapture log;
    Gadget* made = Gadget::Instance();
    ASSERT_NE(made, nullptr);
    // The object takes the full type name, including the anonymous namespace around Gadget, so
    // moving the class changes this text.
    EXPECT_EQ(made->gameObject()->name(), "Brightloop::test::(anonymous namespace)::Gadget");
    EXPECT_EQ(Gadget::Instance(), made);
    EXPECT_EQ(log.Count("[BLSingleton] An instance of Brightloop::test::(anonymous namespace)::Gadget has been created."), 1);
    EXPECT_NE(made->gameObject()->scene(), vb::SceneManager::dontDestroyOnLoadScene()) << "a created one is not kept";
}

TEST_F(KitSingletonTest, OneUnderAParentDiesWithItsParentAndTheNextAccessMakesAnother) {
    vb::GameObject* parent = vb::GameObject::Create("Parent");
    vb::GameObject* child = vb::GameObject::Create("Child");
    child->transform()->SetParent(parent->transform(), false);
    Gadget* kept = child->AddComponent<Gadget>();
    EXPECT_EQ(Gadget::Instance(), kept);
    EXPECT_NE(parent->scene(), vb::SceneManager::dontDestroyOnLoadScene());
    // Destroying the parent takes the child and its component along once the frame has run. From
    // here on `kept` must not be dereferenced.
    vb::Destroy(parent);
    vb::Engine::Step();
    Gadget* next = Gadget::Instance();
    ASSERT_NE(next, nullptr);
    // Names are compared because a new object may be given the old one's address, which would make
    // a pointer comparison misleading.
    EXPECT_NE(next->gameObject()->name(), "Child");
}

TEST(KitPlainSingletonTest, TwoThreadsAskingAtOnceGetOneObject) {
    std::vector<std::thread> threads;
    // The vector has its full size before any thread starts and each thread writes only its own
    // slot, so no lock is needed. The slots are read after every thread is joined.
    std::vector<Counted*> seen(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { seen[i] = &Tools::Utils::Singleton<Counted>::Instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(Counted::constructed.load(), 1);
    for (Counted* c : seen) EXPECT_EQ(c, seen[0]);
}

}  // namespace
}  // namespace Brightloop::test
