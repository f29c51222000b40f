/*
 * Pins down the rules of the service locator, which keeps one slot per type: who may fill it, who
 * may empty it, and what it answers when its occupant is gone. Plain structs and engine components
 * are both used, because a component can be destroyed by the engine while its slot still refers to
 * it. The slots outlive a single test, so the fixture empties them afterwards.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/services/Service.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;

// The bare class name appears in the expected error text, without its namespace, so renaming a
// type here means changing the messages too.
class AudioManager : public vb::Component {};
struct PlainService {};

// A manager that follows the convention: register when created, unregister (forced) when destroyed.
class LevelManager : public vb::Component {
public:
    void Awake() override { Service<LevelManager>::Register(this, false); }
    // Forced means the slot is emptied whoever occupies it, not just when it holds this instance.
    void OnDestroy() override { Service<LevelManager>::Unregister(this, true); }
};

// One that registers only into an empty slot and never unregisters.
class QualityManager : public vb::Component {
public:
    void Awake() override {
        if (!Service<QualityManager>::Exists()) Service<QualityManager>::Register(this, false);
    }
};

class ServiceTest : public vb::test::EngineFixture {
protected:
    // Unregistering null with force empties a slot without knowing its occupant. The plain
    // services are locals of the test bodies, so their slots would otherwise keep pointers to dead
    // objects. A new service type used in these tests needs its own line here.
    void TearDown() override {
        Service<AudioManager>::Unregister(nullptr, true);
        Service<PlainService>::Unregister(nullptr, true);
        Service<LevelManager>::Unregister(nullptr, true);
        Service<QualityManager>::Unregister(nullptr, true);
        EngineFixture::TearDown();
    }
    // Gives the message of a runtime_error, or an empty string if nothing was thrown. Exceptions
    // of other types pass through and fail the test.
    static std::string ThrownBy(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(ServiceTest, SecondRegistrationThrowsNamingTheTypeAndKeepsTheFirst) {
    auto* first = vb::GameObject::Create("A")->AddComponent<AudioManager>();
    auto* second = vb::GameObject::Create("B")->AddComponent<AudioManager>();
    Service<AudioManager>::Register(first);
    EXPECT_EQ(ThrownBy([&] { Service<AudioManager>::Register(second); }),
              "Trying to register \"AudioManager\" as service - when this type is already registered!");
    EXPECT_EQ(Service<AudioManager>::Get(), first);
}

// The occupied slot is checked before the null argument, so the same null call gives two different
// messages depending on what is registered.
TEST_F(ServiceTest, NullRegistrationReportsNullOnlyIntoAnEmptySlot) {
    EXPECT_EQ(ThrownBy([] { Service<PlainService>::Register(nullptr); }), "Trying to register null instance as service!");
    EXPECT_FALSE(Service<PlainService>::Exists());
    PlainService s;
    Service<PlainService>::Register(&s);
    EXPECT_EQ(ThrownBy([] { Service<PlainService>::Register(nullptr); }),
              "Trying to register \"PlainService\" as service - when this type is already registered!");
    EXPECT_EQ(Service<PlainService>::Get(), &s);
}

TEST_F(ServiceTest, IgnoreExistingReplacesSilently) {
    PlainService a, b;
    Service<PlainService>::Register(&a);
    vb::LogCapture log;
    Service<PlainService>::Register(&b, true);
    EXPECT_EQ(Service<PlainService>::Get(), &b);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ServiceTest, UnregisterNeedsTheSameInstanceUnlessForced) {
    PlainService x, y;
    Service<PlainService>::Register(&x);
    // An unforced call with the wrong instance is ignored without an error; the forced one below
    // empties the slot although it also names y, not x.
    Service<PlainService>::Unregister(&y, false);
    EXPECT_EQ(Service<PlainService>::Get(), &x);
    Service<PlainService>::Unregister(&y, true);
    EXPECT_FALSE(Service<PlainService>::Exists());
    Service<PlainService>::Register(&x);
    Service<PlainService>::Unregister(&x, false);
    EXPECT_EQ(Service<PlainService>::Get(), nullptr);
}

TEST_F(ServiceTest, UnknownTypeIsEmptyWithoutAnyLog) {
    // A type local to this test cannot have been registered by another one.
    struct NeverRegistered {};
    vb::LogCapture log;
    EXPECT_FALSE(Service<NeverRegistered>::Exists());
    EXPECT_EQ(Service<NeverRegistered>::Get(), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ServiceTest, ConventionalManagerComesAndGoesWithItsObject) {
    auto* go = vb::GameObject::Create("Level");
    auto* m = go->AddComponent<LevelManager>();
    // Awake has already run when AddComponent returns, so the manager is registered without a
    // frame in between.
    EXPECT_EQ(Service<LevelManager>::Get(), m);
    vb::Destroy(go);
    // Destruction is completed by the frame, and OnDestroy empties the slot in it.
    vb::Engine::Step();
    EXPECT_FALSE(Service<LevelManager>::Exists());
    auto* again = vb::GameObject::Create("Level")->AddComponent<LevelManager>();
    EXPECT_EQ(Service<LevelManager>::Get(), again);
}

TEST_F(ServiceTest, DestroyedOccupantCountsAsEmptySoTheNextManagerRegisters) {
    auto* first = vb::GameObject::Create("Quality")->AddComponent<QualityManager>();
    EXPECT_EQ(Service<QualityManager>::Get(), first);
    // A restart unloads the scene: the manager dies without unregistering.
    vb::Engine::Reset();
    // Nothing emptied this slot, as QualityManager has no OnDestroy. The locator itself has to
    // notice that the occupant is dead; otherwise the next manager's Awake would see the slot as
    // taken and not register.
    EXPECT_FALSE(Service<QualityManager>::Exists());
    EXPECT_EQ(Service<QualityManager>::Get(), nullptr) << "never hands out a destroyed object";
    auto* second = vb::GameObject::Create("Quality")->AddComponent<QualityManager>();
    EXPECT_EQ(Service<QualityManager>::Get(), second);
    // The duplicate test of a plain registration also ignores a dead occupant.
    Service<AudioManager>::Register(vb::GameObject::Create("Audio")->AddComponent<AudioManager>());
    vb::Engine::Reset();
    auto* fresh = vb::GameObject::Create("Audio")->AddComponent<AudioManager>();
    EXPECT_NO_THROW(Service<AudioManager>::Register(fresh, false));
    EXPECT_EQ(Service<AudioManager>::Get(), fresh);
}

}  // namespace
}  // namespace Pellow::test
