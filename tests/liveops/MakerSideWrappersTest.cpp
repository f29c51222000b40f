#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "kit/analytics/BLAnalyticsManager.h"
#include "liveops/MP_QATracker_CanvasHandler.h"
#include "liveops/RemoteConfigABtests.h"
#include "tests/liveops/MakerRemoteConfigFixture.h"

namespace Pellow::test {
namespace {

// The maker's second remote-configuration wrapper, its QA-only canvas groups and its end-of-level hook,
// beside the hub and the run on fake hosted services.
class MakerSideWrappersTest : public MakerRemoteConfigFixture {
protected:
    void TearDown() override {
        MP_QATracker::SetAdvertiserIdForTests({});
        RemoteConfigABtests::ResetForTests();
        Murrow_RC::SendLevelEvent = nullptr;
        MP_MurrowObject::SetClock(nullptr);
        MakerRemoteConfigFixture::TearDown();
    }
    vb::CanvasGroup* Group(const char* name, MP_QATracker_CanvasHandler** handler) {
        vb::GameObject* go = vb::GameObject::Create(name);
        auto* group = go->AddComponent<vb::CanvasGroup>();
        group->SetAlpha(0.5f);
        group->SetInteractable(true);
        *handler = go->AddComponent<MP_QATracker_CanvasHandler>();
        (*handler)->SetGroup(group);
        return group;
    }
};

TEST_F(MakerSideWrappersTest, TheSecondWrapperKeepsOneCopyAndNeverRunsUnlessAsked) {
    vb::GameObject* first = vb::GameObject::Create("ABtests");
    auto* wrapper = first->AddComponent<RemoteConfigABtests>();
    vb::Ref<vb::GameObject> second(vb::GameObject::Create("ABtests again"));
    second->AddComponent<RemoteConfigABtests>();
    vb::Engine::StepFrames(2);
    EXPECT_EQ(RemoteConfigABtests::Instance(), wrapper);
    ASSERT_TRUE(second) << "only the copy's component goes";
    EXPECT_EQ(second->GetComponent<RemoteConfigABtests>(), nullptr);

    // The game's own run leaves it alone.
    service.ScriptSuccess({{"showTripleCoins", "2"}, {"noDeathByTrampoline", "false"}});
    StartRun();
    RunUntilEnded();
    ASSERT_EQ(ended, std::vector<bool>{true});
    EXPECT_FALSE(RemoteConfigABtests::IsInitCompleted());
    // Its readings are the service's, as the game's run reads them.
    EXPECT_TRUE(RemoteConfigABtests::HasInt("showTripleCoins"));
    EXPECT_EQ(RemoteConfigABtests::GetInt("showTripleCoins"), 2);
    EXPECT_FALSE(RemoteConfigABtests::HasBool("noDeathByTrampoline"));

    // Asked, it fetches and activates, and only logs: the stored record stays as the game's run left it.
    const std::string stored = Stored();
    vb::LogCapture log;
    wrapper->InitializeFirebase();
    for (int i = 0; i < 30 && !RemoteConfigABtests::IsInitCompleted(); ++i) vb::Engine::Step();
    EXPECT_TRUE(RemoteConfigABtests::IsInitCompleted());
    EXPECT_TRUE(log.Contains("showTripleCoins : 2"));
    EXPECT_EQ(Stored(), stored);
    wrapper->InitializeFirebase();
    EXPECT_EQ(log.Count("Already initialized", vb::LogLevel::Warning), 1);
}

TEST_F(MakerSideWrappersTest, QaOnlyGroupsShowExactlyOnAListedDevice) {
    struct Case {
        const char* deviceId;
        const char* qa_ids;
        bool qa;
    };
    for (Case c : {Case{"dev-1", R"(["x", "dev-1"])", true}, Case{"dev-1", R"(["DEV-1"])", false},
                   Case{"dev-1", "[]", false}}) {
        SCOPED_TRACE(c.qa_ids);
        TearDown();
        SetUp();
        MP_QATracker::SetAdvertiserIdForTests(c.deviceId);
        service.ScriptSuccess({{"qa_ids", c.qa_ids}});
        CreateObjects();
        MP_QATracker_CanvasHandler* before = nullptr;
        vb::CanvasGroup* early = Group("QA tools", &before);
        vb::Engine::Step();
        EXPECT_EQ(early->alpha(), 0.0f) << "hidden until the test says otherwise";
        EXPECT_FALSE(early->interactable());

        vb::LogCapture log;
        Brightloop::BLUserConsent::Complete();
        Brightloop::BLFirebaseDependencyChecker::Instance()->StartChecking();
        RunUntilEnded();
        ASSERT_EQ(ended, std::vector<bool>{true});
        EXPECT_EQ(early->alpha(), c.qa ? 1.0f : 0.0f);
        EXPECT_EQ(early->interactable(), c.qa);
        EXPECT_TRUE(log.Contains(std::string("QA CONFIRMED QA tools : ") + (c.qa ? "True" : "False")));

        // A group that appears after the test follows it at once.
        MP_QATracker_CanvasHandler* after = nullptr;
        vb::CanvasGroup* late = Group("Late tools", &after);
        vb::Engine::Step();
        EXPECT_EQ(late->alpha(), c.qa ? 1.0f : 0.0f);
        EXPECT_EQ(late->interactable(), c.qa);
    }
}

TEST_F(MakerSideWrappersTest, EveryCompletedLevelRunsTheHubsCheckAndOutsideTutorialsSendsItsEvents) {
    CreateObjects();
    MP_MurrowObject::SetConnectivityUrlForTests("http://127.0.0.1:9/");
    record().use_force_internet = true;
    std::vector<std::string> progression;
    Brightloop::BLAnalyticsManager::Instance()->Callbacks().OnSendProgressionEvent01.Subscribe(
        [&](Brightloop::LevelStatus status, const std::string& level, int score) {
            progression.push_back(std::to_string(static_cast<int>(status)) + ":" + level + ":" + std::to_string(score));
        });
    std::vector<int> attribution;
    Murrow_RC::SendLevelEvent = [&](int lvl) { attribution.push_back(lvl); };
    vb::LogCapture log;
    // No level controller at all counts as a level without a tutorial.
    Murrow_RC::EndLevel(7);
    EXPECT_EQ(hub->internetChecksStarted(), 1);
    EXPECT_EQ(progression, std::vector<std::string>{"2:7:-1"});
    EXPECT_EQ(attribution, std::vector<int>{7});
    EXPECT_TRUE(log.Contains("Event lvl7"));
}

// Headless frames run far faster than the wall clock; with the engine's clock the cooldown passes with
// the frames played, and the kit's clock (a window's) is left as it was.
TEST_F(MakerSideWrappersTest, WithTheEngineClockTheCooldownPassesWithTheFramesPlayed) {
    CreateObjects();
    MP_MurrowObject::SetClock(MP_MurrowObject::EngineTimeClock());
    hub->SetCurrentDate();
    const std::string stamp = hub->inter_lastseen_date();
    vb::Engine::StepFrames(29 * 60);
    EXPECT_FALSE(hub->Cooldown_ready(stamp, 30));
    vb::Engine::StepFrames(2 * 60);
    EXPECT_TRUE(hub->Cooldown_ready(stamp, 30)) << "31 s of frames have passed";
    MP_MurrowObject::SetClock(nullptr);
    hub->SetCurrentDate();
    vb::Engine::StepFrames(31 * 60);
    EXPECT_FALSE(hub->Cooldown_ready(hub->inter_lastseen_date(), 30)) << "the local clock has not moved 30 s";
}

}  // namespace
}  // namespace Pellow::test
