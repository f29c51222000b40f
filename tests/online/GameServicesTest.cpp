/*
 * Drives the sign-in, device-unlink and account-takeover code and compares what it sends to the
 * platform services and the game backend with lists or counts of recorded calls. The fixture
 * supplies both recorders, the popup and the list of restarts. Loops reuse them, so each turn
 * empties the records it is about to read before it acts. The last test replaces the services with
 * null and installs them again before it ends.
 */
#include <gtest/gtest.h>

#include "online/backend/UnlinkDevice.h"
#include "tests/online/SocialFixture.h"

namespace Pellow::test {
namespace {

using vb::hosted::BackendErrorCode;

class GameServicesTest : public SocialFixture {};

TEST_F(GameServicesTest, WithSocialFeaturesOffTheSignInCountsButThePlatformIsAskedNothing) {
    for (bool features : {true, false}) {
        SCOPED_TRACE(features ? "social features on" : "social features off");
        services.calls.clear();
        google->SetSocialFeaturesEnabled(features);
        google->SignedIn();
        google->ReportAchievementProgress("first-dunk", 0.5);
        google->ReportLeaderboardScore("flips", 12);
        google->ShowAchievements();
        google->ShowLeaderboard();
        // Checked in both turns: the sign-in is remembered even when the switch keeps all five
        // calls from the platform.
        EXPECT_TRUE(google->IsLoggedInWithGoogle());
        const std::vector<std::string> expected =
            features ? std::vector<std::string>{"AuthenticateLocalUser", "ReportProgress first-dunk 0.5",
                                                "ReportScore flips 12", "ShowAchievementsUI", "ShowLeaderboardUI"}
                     : std::vector<std::string>{};
        EXPECT_EQ(services.calls, expected);
    }
}

TEST_F(GameServicesTest, ASuccessfulDeviceUnlinkCallsOnlyTheSuccessCallbackOnce) {
    struct Case {
        const char* name;
        bool loggedIn;
        bool refused;
        int successes, failures, sent;
    };
    // Refused and logged out both end in one failure, and only the sent count tells them apart: 1
    // when the backend said no, 0 when the request was stopped before it.
    for (const Case& c : {Case{"unlinked", true, false, 1, 0, 1}, Case{"refused", true, true, 0, 1, 1},
                          Case{"logged out", false, false, 0, 1, 0}}) {
        SCOPED_TRACE(c.name);
        backend.calls.clear();
        // A refusal stays set until it is cleared; without this the one from "refused" would still
        // be there in "logged out".
        backend.failing.clear();
        backend.loggedIn = c.loggedIn;
        if (c.refused) backend.failing["UnlinkAndroidDeviceID"] = {BackendErrorCode::NotAuthorized, "no"};
        int successes = 0, failures = 0;
        UnlinkDevice::UnlinkPlayfabDevice([&] { ++successes; }, [&](const std::string&) { ++failures; });
        vb::Engine::Step();
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(backend.Count("UnlinkAndroidDeviceID"), c.sent);
    }
}

TEST_F(GameServicesTest, AGameServicesAccountLinkedElsewhereIsTakenOverOnlyWhenThePlayerAgrees) {
    for (bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "agrees" : "declines");
        backend.calls.clear();
        restarts.clear();
        google->GetLinkedGoogleAccountFromPlayFab("server-code-1");
        ASSERT_TRUE(AskedToReclaim());
        EXPECT_TRUE(backend.calls.empty()) << "nothing is sent before the answer";
        if (agree) Popup().OnOKPressed();
        else Popup().OnClosePressed();
        // The answer only starts the takeover; the login, the two forced links and the restart are
        // counted after one engine step.
        vb::Engine::Step();
        EXPECT_EQ(backend.Count("LoginWithGoogleAccount"), agree ? 1 : 0);
        EXPECT_EQ(backend.Count("LinkGameServicesAccount force"), agree ? 1 : 0);
        EXPECT_EQ(backend.Count("LinkDeviceId force"), agree ? 1 : 0);
        EXPECT_EQ(restarts, agree ? std::vector<ReloadGameReason>{ReloadGameReason::RecoveredAccount}
                                  : std::vector<ReloadGameReason>{});
    }
}

TEST_F(GameServicesTest, ShippedWithoutGameServicesNothingSignsIn) {
    vb::hosted::GameServices::SetInstance(nullptr);
    bool answered = false;
    // With a null instance set, Instance() still returns an object that can be called. It answers
    // inside the call, as no engine step runs before the check.
    vb::hosted::GameServices::Instance().SignIn([&](const vb::hosted::GameServicesSignInResult& r) {
        answered = true;
        EXPECT_EQ(r.outcome, vb::hosted::GameServicesSignInResult::Outcome::Cancelled);
        EXPECT_TRUE(r.serverAuthCode.empty());
    });
    EXPECT_TRUE(answered);
    // Starts as true so that only a callback reporting false can pass the check below.
    bool authenticated = true;
    vb::hosted::GameServices::Instance().AuthenticateLocalUser([&](bool ok) { authenticated = ok; });
    EXPECT_FALSE(authenticated);
    services.Install();
}

}  // namespace
}  // namespace Pellow::test
