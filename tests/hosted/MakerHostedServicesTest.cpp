/*
 * Checks when and how the remote configuration and the push service answer, first as shipped and
 * then with a scripted fake set as the configuration's instance. Requests are given callbacks that
 * write into locals of the test, and the test then steps the engine to see on which frame, if at
 * all, they run. The instances are static state shared by the whole process, so the fixture clears
 * them on both sides of a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "hosted/FakeMakerRemoteConfig.h"
#include "hosted/MakerRemoteConfig.h"
#include "hosted/PushMessaging.h"
#include "tests/support/EngineFixture.h"

namespace vb::hosted::test {
namespace {

// The maker's remote configuration and push service as the program ships them (a desktop build's:
// no server, no push channel), and the fake's outcomes the game's run is tested against.
class MakerHostedServicesTest : public vb::test::EngineFixture {
protected:
    // The base fixture comes up before the instances are cleared and goes down after them, so the
    // clearing happens while the engine fixture is in place.
    void SetUp() override {
        EngineFixture::SetUp();
        MakerRemoteConfig::SetInstance(nullptr);
        MakerRemoteConfig::ForgetShipped();
        PushMessaging::SetInstance(nullptr);
    }
    void TearDown() override {
        MakerRemoteConfig::SetInstance(nullptr);
        MakerRemoteConfig::ForgetShipped();
        PushMessaging::SetInstance(nullptr);
        EngineFixture::TearDown();
    }
    // A frame of -1 means no answer yet. The test counts from 0, so an answer given inside the
    // call itself would show as 0 and not be mistaken for silence.
    struct Answer {
        int frame = -1;
        TaskState state = TaskState::Completed;
        std::string error;
    };
};

TEST_F(MakerHostedServicesTest, TheShippedServiceTakesDefaultsAndItsFetchFailsOnTheNextFrame) {
    MakerRemoteConfig* rc = MakerRemoteConfig::DefaultInstance();
    ASSERT_NE(rc, nullptr);
    int frame = 0;
    Answer set, fetched;
    // The callbacks hold the frame counter by reference and copy its value when they run. It is
    // raised to 1 before the step, so an answer during that step records 1.
    rc->SetDefaultsAsync({{"reward_prices", "50+100+150"}, {"UseStore", "false"}},
                         [&](TaskState s, const std::string& e) { set = {frame, s, e}; });
    rc->FetchAsync(0.0, [&](TaskState s, const std::string& e) { fetched = {frame, s, e}; });
    EXPECT_EQ(set.frame, -1) << "no answer within the call";
    EXPECT_EQ(fetched.frame, -1);
    frame = 1;
    vb::Engine::Step();
    EXPECT_EQ(set.frame, 1);
    EXPECT_EQ(set.state, TaskState::Completed);
    ASSERT_EQ(fetched.frame, 1) << "the fetch fails on the next frame, it does not hang";
    EXPECT_EQ(fetched.state, TaskState::Faulted);
    EXPECT_FALSE(fetched.error.empty());
    EXPECT_EQ(rc->Info().status, LastFetchStatus::Failure);
    EXPECT_EQ(rc->Info().reason, FetchFailureReason::Error);
    // The registered defaults are what it reads, and they are not the server's.
    EXPECT_EQ(rc->GetValue("reward_prices").StringValue(), "50+100+150");
    EXPECT_EQ(rc->GetValue("reward_prices").source(), MakerConfigValue::Source::Default);
    EXPECT_EQ(rc->GetValue("no_such_key").source(), MakerConfigValue::Source::Static);
    // The log keeps the order of the calls, and the reads through Info and GetValue above add
    // nothing to it.
    EXPECT_EQ(rc->calls(), (std::vector<std::string>{"SetDefaults 2", "Fetch 0"}));
}

TEST_F(MakerHostedServicesTest, TheShippedPushServiceNeverGivesAToken) {
    PushMessaging& push = PushMessaging::Instance();
    int answers = 0, delivered = 0;
    int sub = push.TokenReceived.Subscribe([&](const std::string&) { ++delivered; });
    push.GetTokenAsync([&](bool, const std::string&) { ++answers; });
    vb::Engine::StepFrames(10 * 60);
    EXPECT_EQ(push.tokenRequests(), 1);
    EXPECT_EQ(answers, 0) << "a request to a desktop build's service stays open";
    EXPECT_EQ(delivered, 0);
    // The handler refers to a local counter, so it must be taken off before the test returns.
    push.TokenReceived.Unsubscribe(sub);
}

TEST_F(MakerHostedServicesTest, TheFakesFetchEndsAsScripted) {
    FakeMakerRemoteConfig fake;
    MakerRemoteConfig::SetInstance(&fake);
    using Outcome = FakeMakerRemoteConfig::Outcome;
    struct Case {
        const char* name;
        Outcome outcome;
        TaskState state;
        LastFetchStatus status;
        FetchFailureReason reason;
    };
    const Case cases[] = {
        {"success", Outcome::Success, TaskState::Completed, LastFetchStatus::Success, FetchFailureReason::Unknown},
        {"failure", Outcome::Failure, TaskState::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error},
        {"throttled", Outcome::Throttled, TaskState::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled},
        {"pending", Outcome::Pending, TaskState::Completed, LastFetchStatus::Pending, FetchFailureReason::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.ResetScript();
        // Success is scripted through its own call because it carries values. The other outcomes
        // share one call, and the end time passed there is checked only for the throttled row.
        if (c.outcome == Outcome::Success)
            fake.ScriptSuccess({{"ball_prices", "1+2"}}, 0.5f);
        else
            fake.ScriptOutcome(c.outcome, 0.5f, "2031-01-01 10:00:00");
        bool done = false;
        TaskState state{};
        fake.FetchAsync(0.0, [&](TaskState s, const std::string&) {
            done = true;
            state = s;
        });
        // The delay is 0.5 s, which is 30 frames at 60 a second: 20 frames must fall short of it,
        // and the up to 60 more must reach it.
        vb::Engine::StepFrames(20);
        EXPECT_FALSE(done) << "not before the scripted delay";
        for (int i = 0; i < 60 && !done; ++i) vb::Engine::Step();
        ASSERT_TRUE(done);
        EXPECT_EQ(fake.Info().status, c.status);
        // State and reason are compared only in rows whose status is Failure; the values the other
        // rows hold for them are not checked.
        if (c.status == LastFetchStatus::Failure) {
            EXPECT_EQ(state, c.state);
            EXPECT_EQ(fake.Info().reason, c.reason);
        }
        if (c.outcome == Outcome::Throttled) EXPECT_EQ(fake.Info().throttledEndTime, "2031-01-01 10:00:00");
        if (c.outcome == Outcome::Success) {
            // A finished fetch does not change what GetValue reads. The scripted "1+2" appears,
            // with Remote as its source, only once ActivateAsync has answered.
            EXPECT_NE(fake.GetValue("ball_prices").StringValue(), "1+2") << "not before activation";
            bool activated = false;
            fake.ActivateAsync([&](TaskState, const std::string&) { activated = true; });
            for (int i = 0; i < 5 && !activated; ++i) vb::Engine::Step();
            EXPECT_EQ(fake.GetValue("ball_prices").StringValue(), "1+2");
            EXPECT_EQ(fake.GetValue("ball_prices").source(), MakerConfigValue::Source::Remote);
        }
    }
    fake.ResetScript();
    // With the fake still registered, DefaultInstance must return null, which is the case callers
    // have to handle.
    fake.ScriptNoInstance();
    EXPECT_EQ(MakerRemoteConfig::DefaultInstance(), nullptr);
}

}  // namespace
}  // namespace vb::hosted::test
