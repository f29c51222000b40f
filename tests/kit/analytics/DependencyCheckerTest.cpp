/*
 * Drives the process-wide Firebase dependency checker against a scripted fake, stepping the engine
 * to see on which frame the answer arrives. The fixture installs the fake and gathers in
 * `resolved` whatever the checker reports, so a test can tell a missing answer from a repeated
 * one. The last test goes around the checker and asks the shipped implementation directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "hosted/HostedDependencies.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"
#include "tests/support/EngineFixture.h"

namespace Brightloop::test {
namespace {

using vb::hosted::DependencyStatus;

class DependencyCheckerTest : public vb::test::EngineFixture {
protected:
    // The checker outlives a test, so its state is reset before use, and the fake is in place
    // before StartChecking can ask it anything.
    void SetUp() override {
        EngineFixture::SetUp();
        BLFirebaseDependencyChecker::ResetForTests();
        vb::hosted::HostedDependencies::SetInstance(&fake);
        checker = BLFirebaseDependencyChecker::Instance();
        checker->OnDependencyResolved().Subscribe([this](DependencyStatus s) { resolved.push_back(s); });
    }
    // The fake is a member of this fixture, so the shared pointer to it is cleared before the
    // engine shuts down.
    void TearDown() override {
        vb::hosted::HostedDependencies::SetInstance(nullptr);
        EngineFixture::TearDown();
        BLFirebaseDependencyChecker::ResetForTests();
    }

    vb::hosted::FakeHostedDependencies fake;
    BLFirebaseDependencyChecker* checker = nullptr;
    std::vector<DependencyStatus> resolved;
};

TEST_F(DependencyCheckerTest, ChecksOncePerProcessAndAnswersOnALaterFrame) {
    vb::LogCapture log;
    checker->StartChecking();
    checker->StartChecking();
    EXPECT_FALSE(checker->StatusChecked()) << "never inside the call";
    EXPECT_EQ(checker->Status(), DependencyStatus::UnavailableOther) << "unchecked reads as other reasons";
    vb::Engine::Step();
    EXPECT_TRUE(checker->StatusChecked());
    EXPECT_EQ(checker->Status(), DependencyStatus::Available);
    EXPECT_EQ(resolved, std::vector<DependencyStatus>{DependencyStatus::Available});
    EXPECT_TRUE(log.Contains("Firebase dependencies resolved properly !", vb::LogLevel::Info));
    checker->StartChecking();
    vb::Engine::StepFrames(3);
    // Three calls to StartChecking, two before the answer and one after it, still make one check
    // and one report.
    EXPECT_EQ(fake.checks(), 1);
    EXPECT_EQ(resolved.size(), 1u);
}

TEST_F(DependencyCheckerTest, AnUnavailableResultIsWarnedWithItsNameAndKept) {
    vb::LogCapture log;
    fake.Script(DependencyStatus::UnavailableUpdateRequired, 0.5f);
    checker->StartChecking();
    // The 0.5 s delay has to end after frame 10 and by frame 50, which holds for frame steps
    // between 0.01 and 0.05 s.
    vb::Engine::StepFrames(10);
    EXPECT_FALSE(checker->StatusChecked()) << "the answer waits for its delay";
    vb::Engine::StepFrames(40);
    ASSERT_TRUE(checker->StatusChecked());
    EXPECT_EQ(checker->Status(), DependencyStatus::UnavailableUpdateRequired);
    EXPECT_EQ(resolved, std::vector<DependencyStatus>{DependencyStatus::UnavailableUpdateRequired});
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableUpdateRequired",
                             vb::LogLevel::Warning));
}

TEST_F(DependencyCheckerTest, ASilentCheckLeavesListenersWaiting) {
    fake.ScriptSilence();
    checker->StartChecking();
    // No timeout steps in during these 120 frames: the check is counted, but there is neither a
    // status nor a report.
    vb::Engine::StepFrames(120);
    EXPECT_FALSE(checker->StatusChecked());
    EXPECT_TRUE(resolved.empty());
    EXPECT_EQ(fake.checks(), 1);
}

TEST_F(DependencyCheckerTest, TheShippedCheckAnswersAvailableOnTheNextFrame) {
    vb::hosted::HostedDependencies::SetInstance(nullptr);
    vb::hosted::HostedDependencies shipped;
    // Starts at a value other than the expected one, so Available can only come from the callback.
    DependencyStatus got = DependencyStatus::UnavailableOther;
    int answers = 0;
    shipped.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
        got = s;
        ++answers;
    });
    EXPECT_EQ(answers, 0);
    vb::Engine::Step();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(got, DependencyStatus::Available);
}

}  // namespace
}  // namespace Brightloop::test
