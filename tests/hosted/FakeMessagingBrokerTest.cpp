/*
 * Checks a message broker that lives in the process: clients connect under an id, subscribe to
 * channels and publish, and events go out when the engine steps. The tests line up publishes and
 * faults, step once, and then compare what the listeners gathered with the expected order and with
 * what the broker stored. The engine is reset before and after each test, so that work left
 * waiting by one does not reach the next.
 */
#include "hosted/FakeMessagingBroker.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace vb::hosted {
namespace {

struct Received {
    std::vector<MessagingEvent> events;
    // The listener keeps a pointer to this object, so it must stay where it is for as long as the
    // client can deliver to it.
    void Listen(MessagingClient& client) {
        client.SetListener([this](const MessagingEvent& e) { events.push_back(e); });
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        // An object without a msg gives an empty text, and a payload that is not an object appears
        // as its JSON, so an unexpected event still shows up in the comparison.
        for (auto& e : events) texts.push_back(e.Payload.is_object() ? e.Payload.value("msg", "") : e.Payload.dump());
        return texts;
    }
};

class FakeMessagingBrokerTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    std::shared_ptr<FakeMessagingBroker> broker = FakeMessagingBroker::Create();
    static nlohmann::json Chat(const std::string& text) { return {{"messagetype", "1"}, {"playerid", "T"}, {"msg", text}}; }
};

TEST_F(FakeMessagingBrokerTest, EventsReachEverySubscriberOnALaterFrameWithPublisherAndRisingTimetokens) {
    auto a = broker->Connect("A"), b = broker->Connect("B"), c = broker->Connect("C");
    Received atA, atB, atC;
    atA.Listen(*a), atB.Listen(*b), atC.Listen(*c);
    a->Subscribe({"friend-A-B"}, true);
    b->Subscribe({"friend-A-B"}, true);
    a->Publish("friend-A-B", Chat("one"), {{"k", "v"}}, nullptr);
    a->Publish("friend-A-B", Chat("two"), nullptr, nullptr);
    EXPECT_TRUE(atB.events.empty()) << "never inside the call";
    Engine::Step();
    ASSERT_EQ(atB.Texts(), (std::vector<std::string> {"one", "two"}));
    EXPECT_EQ(atA.events.size(), 2u) << "the publisher hears its own messages";
    // C is connected but never subscribed, so a connection alone must bring it nothing.
    EXPECT_TRUE(atC.events.empty());
    EXPECT_EQ(atB.events[0].Publisher, "A");
    EXPECT_EQ(atB.events[0].Metadata["k"], "v");
    EXPECT_LT(atB.events[0].Timetoken, atB.events[1].Timetoken);
    // There are ten million units to the second, so a remainder of zero would mean a whole second.
    EXPECT_NE(atB.events[0].Timetoken % 10'000'000, 0) << "service timetokens carry sub-second digits";
}

TEST_F(FakeMessagingBrokerTest, HistoryKeepsTheLastMessagesAndCountsCountThoseAfterATimetoken) {
    auto a = broker->Connect("A");
    std::vector<int64_t> stamps;
    // Each stamp has the index of its message, so stamps[54] belongs to the message "54".
    for (int i = 0; i < 60; ++i) stamps.push_back(broker->PublishAs("A", "friend-A-B", Chat(std::to_string(i))));
    std::vector<MessagingHistoryItem> items;
    std::map<std::string, int64_t> counts;
    a->History("friend-A-B", 50, [&](const MessagingStatus& s, const std::vector<MessagingHistoryItem>& got) {
        EXPECT_FALSE(s.Error);
        items = got;
    });
    // Timetokens pair with channels by position. The count leaves out the message at the timetoken
    // itself: after stamps[54] come 55 to 59, which makes 5.
    a->MessageCounts({"friend-A-B", "clanchat-X"}, {stamps[54], 0},
                     [&](const MessagingStatus&, const std::map<std::string, int64_t>& got) { counts = got; });
    Engine::Step();
    ASSERT_EQ(items.size(), 50u);
    // Of the messages 0 to 59 the last 50 are 10 to 59, handed over oldest first.
    EXPECT_EQ(items.front().Entry["msg"], "10");
    EXPECT_EQ(items.back().Entry["msg"], "59");
    EXPECT_EQ(counts["friend-A-B"], 5);
    EXPECT_EQ(counts["clanchat-X"], 0);
}

TEST_F(FakeMessagingBrokerTest, InjectedFaultsErrorsDuplicatesAndSwapsAreAsAsked) {
    auto a = broker->Connect("A"), b = broker->Connect("B");
    Received atB;
    atB.Listen(*b);
    b->Subscribe({"ch"}, false);
    // The fault is used up by the next publish, the one with "lost"; the later ones go through.
    broker->FailNext("publish", MessagingStatus::Failed(500, "network", "down"));
    MessagingStatus status;
    a->Publish("ch", Chat("lost"), nullptr, [&](const MessagingStatus& s, int64_t) { status = s; });
    // Duplication is settled when a message is published, not when it is delivered: it is switched
    // off again before the step below, yet "twice" still arrives two times.
    broker->SetDuplicateDelivery(true);
    a->Publish("ch", Chat("twice"), nullptr, nullptr);
    broker->SetDuplicateDelivery(false);
    broker->SwapNextTwoDeliveries();
    a->Publish("ch", Chat("first"), nullptr, nullptr);
    a->Publish("ch", Chat("second"), nullptr, nullptr);
    Engine::Step();
    EXPECT_TRUE(status.Error);
    EXPECT_EQ(status.StatusCode, 500);
    EXPECT_EQ(atB.Texts(), (std::vector<std::string> {"twice", "twice", "second", "first"}));
    // The three are "twice", "first" and "second": a duplicate is an extra delivery, not a second
    // stored message.
    EXPECT_EQ(broker->Stored("ch").size(), 3u) << "a failed publish stores nothing";
    // The failed publish still counts as a call, which makes four.
    EXPECT_EQ(broker->CallsOf("publish").size(), 4u);
}

TEST_F(FakeMessagingBrokerTest, LeavingAndCleaningUpStopDeliveryEvenOfQueuedEvents) {
    auto a = broker->Connect("A"), b = broker->Connect("B");
    Received atB;
    atB.Listen(*b);
    b->Subscribe({"x", "y"}, false);
    b->Leave({"x"});
    a->Publish("x", Chat("x"), nullptr, nullptr);
    a->Publish("y", Chat("queued"), nullptr, nullptr);
    // At this point "queued" still waits for the step. It must be dropped even though the client
    // was subscribed when it was published.
    b->CleanUp();
    a->Publish("y", Chat("after"), nullptr, nullptr);
    Engine::Step();
    EXPECT_TRUE(atB.events.empty());
    EXPECT_TRUE(broker->Subscribers("y").empty());
    EXPECT_TRUE(b->SubscribedChannels().empty());
}

}  // namespace
}  // namespace vb::hosted
