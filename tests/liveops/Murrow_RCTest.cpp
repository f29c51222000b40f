#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "liveops/Murrow_RC.h"
#include "tests/support/EngineFixture.h"

using namespace Pellow;

namespace {

class Murrow_RCTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Murrow_RC::ResetForTests();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Murrow_RC::ResetForTests();
    }
    // Loads the remote configuration's object and runs frames until its run has ended.
    static void Run() {
        vb::GameObject::Create("RemoteConfig")->AddComponent<Murrow_RC>();
        for (int i = 0; i < 10 && !Murrow_RC::HasRunEnded(); ++i) vb::Engine::Step();
    }
};

constexpr const char* kFailed = "[Murrow_RC] Remote configuration fetch failed: service unreachable; using defaults";

// Within one start of the engine the run happens once; a second instance (a restart) finds it over.
TEST_F(Murrow_RCTest, ARestartFindsTheRunOver) {
    vb::LogCapture log;
    Run();
    ASSERT_TRUE(Murrow_RC::HasRunEnded());
    Run();
    vb::Engine::StepFrames(5);
    EXPECT_EQ(log.Count(kFailed), 1);
}

// A reset engine starts up afresh: the next start fetches again, as a new program would, rather than
// skipping the fetch on the outcome of the run before the reset.
TEST_F(Murrow_RCTest, AnEngineResetStartsANewRun) {
    Murrow_RC::ScriptFetch(true, 1);
    Run();
    ASSERT_TRUE(Murrow_RC::IsInitCompleted());
    vb::Engine::Reset();
    EXPECT_FALSE(Murrow_RC::HasRunEnded());
    EXPECT_FALSE(Murrow_RC::IsInitCompleted());

    Murrow_RC::ScriptFetch(false, 3);
    vb::LogCapture log;
    vb::GameObject::Create("RemoteConfig")->AddComponent<Murrow_RC>();
    vb::Engine::StepFrames(2);
    EXPECT_FALSE(Murrow_RC::HasRunEnded());  // the new run is under way, not answered from the old one
    vb::Engine::StepFrames(5);
    EXPECT_TRUE(Murrow_RC::HasRunEnded());
    EXPECT_FALSE(Murrow_RC::IsInitCompleted());
    EXPECT_EQ(log.Count(kFailed), 1);
}

}  // namespace
