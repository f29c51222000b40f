/*
 * Drives a remote-config run against scripted fakes and checks what follows it: the QA verdict,
 * the push token's way into the clipboard, analytics and log, the permission check and the choice
 * of layout. Answers are scripted before StartRun(), RunUntilEnded() carries the run to its end,
 * and extra frames then let the token step finish. Tests that need several runs rebuild the
 * fixture in between, so that one run's results don't count towards the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Clipboard.h"
#include "kit/core/tools/CurrentPlatform.h"
#include "liveops/NotificationPermission.h"
#include "liveops/RConfig_Manager.h"
#include "tests/liveops/MakerRemoteConfigFixture.h"

namespace Pellow::test {
namespace {

using Outcome = vb::hosted::FakeMakerRemoteConfig::Outcome;

class QaPushLayoutTest : public MakerRemoteConfigFixture {};

// A device without an advertising id is never a QA device, whatever the list holds, and every list
// that does not read leaves the run to save and complete.
TEST_F(QaPushLayoutTest, TheQaListNeverMatchesAMissingIdAndABadListStillCompletesTheRun) {
    // The rows holding "" prove something only while the device's id is empty too: a plain search
    // of [""] would then find a match.
    ASSERT_TRUE(MP_QATracker::GetAndroidAdvertiserId().empty()) << "a desktop has no advertising id";
    struct Case {
        const char* qa_ids;
        int warnings;
    };
    // An empty list and an empty string are both quiet. {"a":1} is valid JSON but still warns
    // once, because it is not an array.
    for (Case c : {Case{R"([""])", 0}, Case{R"(["abc", ""])", 0}, Case{"[]", 0}, Case{"", 0},
                   Case{"not json", 1}, Case{R"({"a":1})", 1}}) {
        SCOPED_TRACE(c.qa_ids);
        // The framework has already called SetUp() for the first row, so each row tears down
        // first. The final TearDown() comes from the framework again.
        TearDown();
        SetUp();
        service.ScriptSuccess({{"qa_ids", c.qa_ids}});
        std::vector<bool> confirmed;
        vb::LogCapture log;
        StartRun();
        // Subscribing after StartRun() is early enough, as the verdict comes while the run is
        // stepped. The vector must end as exactly one false, so a missing or repeated event fails
        // as well.
        MP_QATracker::instance()->OnQAConfirmed.Subscribe([&](bool qa) { confirmed.push_back(qa); });
        RunUntilEnded();
        EXPECT_EQ(ended, std::vector<bool>{true});
        EXPECT_EQ(confirmed, std::vector<bool>{false});
        EXPECT_FALSE(MP_QATracker::instance()->is_QA());
        EXPECT_EQ(log.Count("\"qa_ids\" is not a JSON array", vb::LogLevel::Warning), c.warnings);
        EXPECT_TRUE(vb::StoredSettings::HasKey(Murrow_RC_Vars::StoredKey));
        EXPECT_TRUE(log.Contains("InitializeFCM")) << "the push-token step starts after the test";
    }
}

TEST_F(QaPushLayoutTest, TheTokenIsKeptAndHandedOnWithoutEverBeingLoggedWhole) {
    const std::string token = "tok123-secret-part-of-the-token";
    push.ScriptToken(token, 0.2f);
    // A known text beforehand keeps a token left by another test from passing as a fresh copy.
    vb::Clipboard::SetText("before");
    vb::LogCapture log;
    service.ScriptSuccess({});
    StartRun();
    RunUntilEnded();
    // The token is scripted with a 0.2 delay and may land after the run has ended, so further
    // frames are stepped before anything is checked.
    vb::Engine::StepFrames(30);
    MurrowFCM* fcm = MurrowFCM::Instance();
    ASSERT_NE(fcm, nullptr);
    EXPECT_EQ(push.tokenRequests(), 1);
    EXPECT_EQ(fcm->fcm_token(), token);
    EXPECT_TRUE(fcm->installationIdSet());
    EXPECT_EQ(fcm->installationIdProperty(), token);
    const std::string* property = hostedAnalytics.UserProperty("installation_id");
    ASSERT_NE(property, nullptr) << "the hosted analytics service holds the token";
    EXPECT_EQ(*property, token);
    // Copied only on debug builds (this device is no QA device).
    EXPECT_EQ(vb::Clipboard::GetText() == token, vb::Application::isDebugBuild());

    // A token the service delivers on its own is logged by its first six characters only.
    push.DeliverTokenAfter("abcdef-second-token-value", 0.0f);
    vb::Engine::StepFrames(2);
    EXPECT_TRUE(log.Contains("Received Registration Token: abcdef..."));
    EXPECT_EQ(fcm->fcm_token(), "abcdef-second-token-value");
    // Both fragments lie beyond the sixth character of their tokens ("abcdef", "tok123"). The
    // capture was opened before StartRun(), so the first token's whole path is covered too.
    EXPECT_EQ(log.Count("second-token"), 0);
    EXPECT_EQ(log.Count("secret-part"), 0);
}

TEST_F(QaPushLayoutTest, ATokenDeliveredEarlyIsUsedAndAFaultedRequestSetsNothing) {
    // Delivered with no delay before the run starts, the token is already there when the token
    // step looks for one.
    push.DeliverTokenAfter("early-token-0001", 0.0f);
    service.ScriptSuccess({});
    StartRun();
    RunUntilEnded();
    vb::Engine::StepFrames(5);
    EXPECT_EQ(MurrowFCM::Instance()->installationIdProperty(), "early-token-0001");
    ASSERT_NE(hostedAnalytics.UserProperty("installation_id"), nullptr);
    EXPECT_EQ(*hostedAnalytics.UserProperty("installation_id"), "early-token-0001");
    EXPECT_EQ(push.tokenRequests(), 0) << "a token delivered before the step is used without asking";

    // Without a rebuild the early token would still be set, and the checks for an unset property
    // below would fail.
    TearDown();
    SetUp();
    push.ScriptFault("no channel");
    vb::LogCapture log;
    service.ScriptSuccess({});
    StartRun();
    RunUntilEnded();
    vb::Engine::StepFrames(5);
    EXPECT_TRUE(log.Contains("Failed to get FCM token: no channel", vb::LogLevel::Error));
    EXPECT_FALSE(MurrowFCM::Instance()->installationIdSet());
    // Null means the property was never set, which differs from being set to an empty text.
    EXPECT_EQ(hostedAnalytics.UserProperty("installation_id"), nullptr);
}

TEST_F(QaPushLayoutTest, TheNotificationPermissionIsGrantedSoNothingIsAsked) {
    // The counters are static and may already have been raised by other tests, so only the change
    // is compared.
    int checks = NotificationPermission::checks(), requests = NotificationPermission::requests();
    vb::GameObject::Create("Permission")->AddComponent<NotificationPermission>();
    vb::Engine::Step();
    EXPECT_EQ(NotificationPermission::checks(), checks + 1);
    EXPECT_EQ(NotificationPermission::requests(), requests);
}

TEST_F(QaPushLayoutTest, TheLayoutSwitchShowsTheChosenRootAndFallsBackToTheFirst) {
    CreateObjects();
    struct Case {
        int value;
        int shown;
        int warnings;
    };
    // With three roots, 1 picks the second. 3 is one past the end and -1 is below the start, so
    // both show root 0 and warn once.
    for (Case c : {Case{1, 1, 0}, Case{3, 0, 1}, Case{-1, 0, 1}}) {
        SCOPED_TRACE(c.value);
        record().ui_design_and_placements = c.value;
        vb::GameObject* holder = vb::GameObject::Create("Layouts");
        // The holder stays inactive until objs is filled and the config value is written, because
        // activating it makes the choice, with no frame stepped before the checks.
        holder->SetActive(false);
        auto* layouts = holder->AddComponent<RConfig_Manager>();
        std::vector<vb::GameObject*> roots, children;
        for (int i = 0; i < 3; ++i) {
            vb::GameObject* root = vb::GameObject::Create("Root" + std::to_string(i));
            vb::GameObject* child = vb::GameObject::Create("Button" + std::to_string(i));
            child->transform()->SetParent(root->transform());
            layouts->objs.push_back(root);
            roots.push_back(root);
            children.push_back(child);
        }
        vb::LogCapture log;
        holder->SetActive(true);
        EXPECT_EQ(log.CountLevel(vb::LogLevel::Warning), c.warnings);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(roots[i]->activeSelf(), i == c.shown) << i;
        layouts->ActiveOnly(false, false);
        EXPECT_TRUE(roots[c.shown]->activeSelf()) << "the chosen root stays";
        EXPECT_FALSE(children[c.shown]->activeSelf()) << "its children follow";
        // The roots are only listed in objs, not parented to the holder, so they are destroyed on
        // their own.
        for (auto* r : roots) vb::Destroy(r);
        vb::Destroy(holder);
        vb::Engine::Step();
    }
}

}  // namespace
}  // namespace Pellow::test
