/*
 * Checks the order in which an Event calls its handlers and what happens when the list changes
 * during a raise. Handlers write to local vectors or counters captured by reference, which the
 * tests compare with the expected calls. Several handlers act on the event from inside Invoke:
 * they unsubscribe, clear it, destroy an owner or the event itself, or throw. The subscribers left
 * and further raises then show what state that leaves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

class EventTest : public EngineFixture {};

TEST_F(EventTest, HandlersRunInSubscriptionOrderWithTheArguments) {
    Event<int, const std::string&> scored;
    std::vector<std::string> calls;
    int a = scored.Subscribe([&](int n, const std::string& who) { calls.push_back("a" + std::to_string(n) + who); });
    scored += [&](int n, const std::string& who) { calls.push_back("b" + std::to_string(n) + who); };
    EXPECT_TRUE(scored.HasSubscribers());
    scored.Invoke(2, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a2x", "b2x"}));
    EXPECT_TRUE(scored.Unsubscribe(a));
    // The id was used up by the call before, so a second removal reports false.
    EXPECT_FALSE(scored.Unsubscribe(a));
    calls.clear();
    scored.Invoke(3, "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"b3y"}));
    scored.Clear();
    EXPECT_FALSE(scored.HasSubscribers());
    scored.Invoke(4, "z");
    EXPECT_EQ(calls.size(), 1u);
}

// Dropping the unowned handlers keeps those of live objects, which still hear the next raise.
TEST_F(EventTest, ClearingTheUnownedKeepsTheHandlersOfObjects) {
    Event<> done;
    GameObject* owner = GameObject::Create("owner");
    std::vector<std::string> calls;
    done.Subscribe([&] { calls.push_back("free"); });
    done.Subscribe(owner, [&] { calls.push_back("owned"); });
    done.ClearUnowned();
    done.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"owned"}));
    // Nothing unsubscribes the owned handler here; it goes with its owner.
    DestroyImmediate(owner);
    EXPECT_FALSE(done.HasSubscribers());
}

TEST_F(EventTest, ChangesDuringARaiseApplyAsPromised) {
    Event<> changed;
    std::vector<std::string> calls;
    // The ids are declared first because the handler captures them by reference and reads them
    // only during Invoke, when both are set.
    int later = 0, self = 0;
    self = changed.Subscribe([&] {
        calls.push_back("self");
        changed.Unsubscribe(self);  // once only
        changed.Unsubscribe(later);
        changed.Subscribe([&] { calls.push_back("added"); });
    });
    later = changed.Subscribe([&] { calls.push_back("later"); });
    changed.Subscribe([&] { calls.push_back("last"); });
    changed.Invoke();
    // The first handler removed "later" before its turn, so it is skipped, while "added" waits for
    // the next raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "last"}));
    calls.clear();
    changed.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"last", "added"}));
    // These are "last" and "added"; the first handler ran once, so it added only one.
    EXPECT_EQ(changed.subscriberCount(), 2);
}

TEST_F(EventTest, ClearingOrDestroyingTheEventFromAHandlerEndsTheRaise) {
    Event<> cleared;
    int calls = 0;
    cleared += [&] { ++calls; cleared.Clear(); };
    cleared += [&] { ++calls; };
    cleared.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(cleared.HasSubscribers());

    auto owned = std::make_unique<Event<>>();
    calls = 0;
    *owned += [&] { ++calls; owned.reset(); };
    *owned += [&] { ++calls; };
    // The event is destroyed while its own Invoke is still running, so Invoke must not touch its
    // members once that handler returns.
    owned->Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(owned, nullptr);
}

TEST_F(EventTest, HandlersOfDestroyedOwnersAreSkippedAndDropped) {
    Event<int> hit;
    GameObject* owner = GameObject::Create("Owner");
    int ownerCalls = 0, freeCalls = 0;
    hit.Subscribe(owner, [&](int) { ++ownerCalls; });
    hit.Subscribe([&](int) { ++freeCalls; });
    hit.Invoke(1);
    DestroyImmediate(owner);
    // The dead owner's handler is already left out of the count, before another raise.
    EXPECT_EQ(hit.subscriberCount(), 1);
    hit.Invoke(2);
    EXPECT_EQ(ownerCalls, 1);
    EXPECT_EQ(freeCalls, 2);
}

TEST_F(EventTest, AnOwnerDestroyedByAnEarlierHandlerIsSkippedInTheSameRaise) {
    Event<> hit;
    GameObject* owner = GameObject::Create("Owner");
    int ownerCalls = 0;
    hit.Subscribe([&] { DestroyImmediate(owner); });
    hit.Subscribe(owner, [&] { ++ownerCalls; });
    hit.Invoke();
    EXPECT_EQ(ownerCalls, 0);
    EXPECT_EQ(hit.subscriberCount(), 1);
}

TEST_F(EventTest, AThrowingHandlerLeavesTheEventUsable) {
    Event<> e;
    int calls = 0, removable = 0;
    // Unsubscribing before the throw leaves a removal made in mid-raise when the exception passes
    // through Invoke; the count of 1 below shows that it still took effect.
    e += [&] {
        e.Unsubscribe(removable);
        throw std::runtime_error("handler failed");
    };
    removable = e.Subscribe([&] { ++calls; });
    EXPECT_THROW(e.Invoke(), std::runtime_error);
    EXPECT_EQ(e.subscriberCount(), 1);
    e.Subscribe([&] { ++calls; });
    // The throwing handler is still first, so the newly subscribed one is not reached either.
    EXPECT_THROW(e.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, 0) << "a throw ends the raise";
}

}  // namespace
}  // namespace vb::test
