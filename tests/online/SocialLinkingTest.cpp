/*
 * Tests linking, taking over and unlinking a social account, from the kit's sign-in answer to the
 * backend requests that follow. Most tests script the kit and the backend's refusals, run Link,
 * and answer the popup if one is expected. They then compare the success and failure counts with
 * the requests sent, the component's flags and the recorded restarts. The last test does the same
 * for the small helper component, which has its own, simpler path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "hosted/OfflineSocialNetworkKit.h"
#include "online/backend/FacebookUtils.h"
#include "online/backend/PellowProfile.h"
#include "tests/online/SocialFixture.h"
#include "ui/settings/SettingsToggleButton.h"

namespace Pellow::test {
namespace {

using vb::hosted::BackendError;
using vb::hosted::BackendErrorCode;
using Outcome = vb::hosted::SocialLoginResult::Outcome;

class SocialLinkingTest : public SocialFixture {
protected:
    // Starts a link as the settings screen does and lets it run its frames.
    void Link() {
        // The callbacks count instead of setting a flag, so a link that answers twice is caught as
        // well as one that never answers.
        vb::StartRoutine(facebook, facebook->LinkAccountWithFacebook([this] { ++successes; }, [this] { ++failures; }));
        vb::Engine::StepFrames(3);
    }
    int successes = 0;
    int failures = 0;
};

TEST_F(SocialLinkingTest, EachSignInAnswerEndsTheLinkOnceWithTheFlagsItShould) {
    struct Case {
        const char* name;
        Outcome outcome;
        const char* token;
        std::optional<BackendError> linkRefusal;
        int successes, failures, linkRequests;
        bool connected, errorFlag;
    };
    // An empty token with the Token outcome is handled like a cancellation: one failure, no link
    // request and no error flag. Only an error from the kit raises the flag; a link refused by the
    // backend sends its one request and ends as a plain failure.
    const std::vector<Case> cases = {
        {"cancelled", Outcome::Cancelled, "", std::nullopt, 0, 1, 0, false, false},
        {"no token", Outcome::Token, "", std::nullopt, 0, 1, 0, false, false},
        {"kit error", Outcome::Error, cToken, std::nullopt, 0, 1, 0, false, true},
        {"linked", Outcome::Token, cToken, std::nullopt, 1, 0, 1, true, false},
        {"link refused", Outcome::Token, cToken, BackendError{BackendErrorCode::NotAuthorized, "no"}, 0, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        successes = failures = 0;
        backend.calls.clear();
        backend.failing.clear();
        if (c.linkRefusal) backend.failing["LinkSocialAccount"] = *c.linkRefusal;
        SignInAnswers(c.outcome, c.token);
        int loginErrors = 0;
        // The handler captures loginErrors by reference, and that counter lives for one pass only.
        // It therefore has to be unsubscribed before the pass ends, or a later login error would
        // write to a dead variable.
        const int sub = facebook->OnFacebookLoginError.Subscribe(facebook, [&] { ++loginErrors; });
        Link();
        facebook->OnFacebookLoginError.Unsubscribe(sub);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(backend.Count("LinkSocialAccount"), c.linkRequests);
        EXPECT_EQ(facebook->IsConnectedWithFacebook(), c.connected);
        EXPECT_EQ(facebook->FacebookErrorOccurred(), c.errorFlag);
        EXPECT_EQ(loginErrors, c.errorFlag ? 1 : 0);
        EXPECT_FALSE(ui->SpinnerShown());
        // Compared as a list, so the order of the permissions counts too.
        EXPECT_EQ(kit.lastPermissions, (std::vector<std::string>{"public_profile", "email", "user_friends"}));
        EXPECT_TRUE(restarts.empty());
        // Leave the next case not connected.
        if (facebook->IsConnectedWithFacebook()) facebook->OnAvatarReady(3);
    }
}

TEST_F(SocialLinkingTest, ASocialPictureReplacesOnlyAnAvatarAddressOfThreeCharactersOrFewer) {
    struct Case {
        const char* stored;
        bool replaced;
    };
    // The rule goes by length alone: "abc" with three characters is replaced, "abcd" with four is
    // kept, although neither is a usable address.
    for (const Case& c : {Case{"", true}, Case{"abc", true}, Case{"abcd", false}, Case{"https://cdn/me.png", false}}) {
        SCOPED_TRACE(c.stored);
        ReadOnlyEntityData* record = profile->ClientPlayerInfo()->ClientEntityData().ReadOnlyData();
        ASSERT_NE(record, nullptr);
        // The address is held both in the read-only record and in the profile, so both get the
        // same starting value; both are checked again after the link.
        record->AvatarURL = c.stored;
        profile->ClientPlayerInfo()->Profile()->UpdateAvatarURL(c.stored);
        backend.calls.clear();
        kit.answers[FacebookManager::cPictureUrlQuery] = {"", vb::Json{{"data", {{"url", "https://pics/p.jpg"}}}}, nullptr};
        kit.answers[FacebookManager::cFirstNameQuery] = {"", vb::Json{{"first_name", "Ada"}}, nullptr};
        SignInAnswers(Outcome::Token);
        Link();
        EXPECT_EQ(facebook->FacebookProfileImageURL(), "https://pics/p.jpg");
        EXPECT_EQ(facebook->FacebookProfileName(), "Ada");
        EXPECT_EQ(backend.Count("UpdateAvatarURL"), c.replaced ? 1 : 0);
        // The count above shows only that an update was sent. This looks for a call that begins
        // with the function's name and also contains the picture's address.
        const bool sentThePicture =
            std::any_of(backend.calls.begin(), backend.calls.end(), [](const std::string& call) {
                return call.rfind("UpdateAvatarURL", 0) == 0 && call.find("https://pics/p.jpg") != std::string::npos;
            });
        EXPECT_EQ(sentThePicture, c.replaced);
        // An address that was not replaced must be exactly what was stored, with an absent value
        // read as empty.
        EXPECT_EQ(record->AvatarURL.value_or(""), c.replaced ? "https://pics/p.jpg" : c.stored);
        EXPECT_EQ(profile->ClientPlayerInfo()->Profile()->AvatarURL() == "https://pics/p.jpg", c.replaced);
        facebook->OnAvatarReady(3);
    }
}

TEST_F(SocialLinkingTest, ASocialAccountLinkedElsewhereIsTakenOverOnlyWhenThePlayerAgrees) {
    enum class Answer { OK, Cancel, Close };
    for (Answer answer : {Answer::OK, Answer::Cancel, Answer::Close}) {
        SCOPED_TRACE(static_cast<int>(answer));
        successes = failures = 0;
        restarts.clear();
        backend.calls.clear();
        // This refusal is the one that leads to the question instead of ending the link at once.
        backend.failing["LinkSocialAccount"] = {BackendErrorCode::LinkedDeviceAlreadyClaimed, "linked to another account"};
        SignInAnswers(Outcome::Token);
        Link();
        ASSERT_TRUE(AskedToReclaim()) << "the player is asked before the account is left behind";
        EXPECT_EQ(backend.Count("LoginWithSocialToken"), 0) << "nothing happens before the answer";
        // Refusals are keyed by request name and also hit the forced variant, so the entry has to
        // go before the player answers or the takeover would be refused as well.
        backend.failing.clear();
        if (answer == Answer::OK) Popup().OnOKPressed();
        else if (answer == Answer::Cancel) Popup().OnCancelPressed();
        else Popup().OnClosePressed();
        vb::Engine::Step();
        const bool agreed = answer == Answer::OK;
        // Agreeing runs the whole chain once: sign in to the other account, force the social link,
        // force the device link, then restart. Cancelling and closing must send none of it.
        EXPECT_EQ(backend.Count("LoginWithSocialToken"), agreed ? 1 : 0);
        EXPECT_EQ(backend.Count("LinkSocialAccount force"), agreed ? 1 : 0);
        EXPECT_EQ(backend.Count("LinkDeviceId force"), agreed ? 1 : 0);
        EXPECT_EQ(restarts, agreed ? std::vector<ReloadGameReason>{ReloadGameReason::RecoveredAccount}
                                   : std::vector<ReloadGameReason>{});
        // After a yes neither callback runs, because the restart takes the place of an answer;
        // failures and successes both stay at 0.
        EXPECT_EQ(failures, agreed ? 0 : 1) << "a no ends the link as a failure, once";
        EXPECT_EQ(successes, 0);
        EXPECT_FALSE(facebook->FacebookErrorOccurred());
    }
}

TEST_F(SocialLinkingTest, AFailedDeviceLinkAfterTakingOverRestartsNothing) {
    backend.failing["LinkSocialAccount"] = {BackendErrorCode::LinkedDeviceAlreadyClaimed, "linked"};
    SignInAnswers(Outcome::Token);
    Link();
    // The first refusal was needed only to bring up the question. With it removed, the takeover
    // gets as far as the device link, which is now the step that is refused.
    backend.failing.clear();
    backend.failing["LinkDeviceId"] = {BackendErrorCode::NotAuthorized, "refused"};
    vb::LogCapture log;
    Popup().OnOKPressed();
    EXPECT_EQ(backend.Count("LinkDeviceId force"), 1);
    // The restart depends on the device link, the last step of the takeover, so a refusal there
    // must hold it back.
    EXPECT_TRUE(restarts.empty());
    EXPECT_TRUE(log.Contains("Failed to link device ID to playfab account", vb::LogLevel::Error));
}

TEST_F(SocialLinkingTest, SignInErrorsNeverWriteTheAccessToken) {
    vb::LogCapture log;
    // The token appears twice in this answer: as the token itself and inside the JSON text of the
    // last field. Masking therefore has to work on free text too.
    kit.loginResult = {Outcome::Error, cToken, "denied",
                       std::string(R"({"error":"denied","access_token":")") + cToken + R"(","other":"x"})"};
    Link();
    // The backend sign-in with the token fails too, echoing it.
    kit.currentToken = "ZZtokenZZ4567";
    // A different token from the one above, echoed in the backend's message, so the second error
    // path is tested on its own.
    backend.failing["LoginWithSocialToken"] = {BackendErrorCode::NotAuthenticated, "bad token ZZtokenZZ4567"};
    facebook->LoginWithPlayFabUsingFacebook();
    // Both errors must really have been logged; otherwise the search below would pass on an empty
    // log.
    EXPECT_TRUE(log.Contains("Facebook Auth Error", vb::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Error logging in to playfab with Facebook", vb::LogLevel::Error));
    for (const vb::LogEntry& e : log.Entries()) {
        EXPECT_EQ(e.text.find(cToken), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("ZZtokenZZ4567"), std::string::npos) << e.text;
    }
    // Covers both spellings of the name, the query form and the quoted JSON form with spaces
    // around the colon. Only the values become ***; x=1 beside them stays.
    EXPECT_EQ(WithoutToken(R"(accessToken=abc&x=1 "access_token" : "def")", ""), R"(accessToken=***&x=1 "access_token" : "***")");
}

TEST_F(SocialLinkingTest, ASecondInitialisationWhileTheFirstRunsEndsAtOnce) {
    // Keeps the kit from finishing, so the first routine is still waiting when the second one
    // starts.
    kit.holdInit = true;
    vb::RoutineHandle first = vb::StartRoutine(facebook, facebook->InitFacebook());
    vb::RoutineHandle second = vb::StartRoutine(facebook, facebook->InitFacebook());
    vb::Engine::Step();
    EXPECT_TRUE(vb::IsRunning(first));
    EXPECT_FALSE(vb::IsRunning(second));
    // The second routine ended without calling the kit, so just one Init was made for the two.
    EXPECT_EQ(kit.Count("Init"), 1);
    kit.CompleteInit();
    vb::Engine::StepFrames(2);
    EXPECT_FALSE(vb::IsRunning(first));
    // The flag has to drop when the first routine ends, since it is what turns later
    // initialisations away.
    EXPECT_FALSE(facebook->Initializing());
}

TEST_F(SocialLinkingTest, UnlinkingAsksFirstThenSendsAnEmptyAvatarAddress) {
    SignInAnswers(Outcome::Token);
    Link();
    ASSERT_TRUE(facebook->IsConnectedWithFacebook());
    vb::GameObject* toggleObject = vb::GameObject::Create("Toggle");
    auto* toggle = toggleObject->AddComponent<SettingsToggleButton>();
    // Drops the requests made while linking, so the counts below belong to the unlink alone.
    backend.calls.clear();

    facebook->LogoutWithFacebook(toggle);
    ASSERT_FALSE(ui->shownConfirmationPopups().empty());
    EXPECT_EQ(ui->shownConfirmationPopups().back().body, vb::Localization::Get("logging-out-from-facebook"));
    Popup().OnClosePressed();
    EXPECT_EQ(backend.Count("UnlinkSocialAccount"), 0) << "closing the question unlinks nothing";
    EXPECT_TRUE(facebook->IsConnectedWithFacebook());

    // The first question was closed, so the unlink has to be started again to get a new one to
    // accept.
    facebook->LogoutWithFacebook(toggle);
    Popup().OnOKPressed();
    EXPECT_EQ(backend.Count("UnlinkSocialAccount"), 1);
    // The order of the two JSON fields is not fixed, so both spellings are counted and their sum
    // must be 1.
    EXPECT_EQ(backend.Count(R"(UpdateAvatarURL {"titleDataVersion":"development","newAvatarURL":""})") +
                  backend.Count(R"(UpdateAvatarURL {"newAvatarURL":"","titleDataVersion":"development"})"),
              1);
    EXPECT_FALSE(facebook->IsConnectedWithFacebook());
    EXPECT_EQ(kit.Count("LogOut"), 1);
    EXPECT_FALSE(ui->SpinnerShown());
}

TEST_F(SocialLinkingTest, TheShippedKitEndsEverySignInCancelled) {
    // Takes the fixture's kit out so that the link below talks to the offline one.
    vb::hosted::SocialNetworkKit::SetInstance(nullptr);
    vb::hosted::OfflineSocialNetworkKit shipped;
    vb::hosted::SocialNetworkKit::SetInstance(&shipped);
    Link();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(backend.Count("LinkSocialAccount"), 0);
    // A cancelled sign-in is a failure for the caller but not an error, so the flag stays down.
    EXPECT_FALSE(facebook->FacebookErrorOccurred());
    // The offline kit is a local object that ends with this test, while the instance pointer
    // outlives it. Putting the fixture's kit back keeps the pointer valid for the teardown.
    vb::hosted::SocialNetworkKit::SetInstance(&kit);
}

}  // namespace
}  // namespace Pellow::test

namespace Pellow::test {
namespace {

// The helper tries a plain link only. When the account is linked elsewhere it sends that one
// request and reports a failure, without the question or the forced link that the full component
// would go on to.
TEST_F(SocialLinkingTest, TheSmallHelperLinksWithoutTakingTheAccountAndAnswersOnce) {
    auto* utils = vb::GameObject::Create("Utils")->AddComponent<FacebookUtils>();
    struct Case {
        const char* name;
        Outcome outcome;
        bool loggedIn;
        bool linkRefused;
        int successes, failures, links;
    };
    // In the last case the kit hands over a token but the backend is logged out, so the helper
    // must fail without sending a link request.
    for (const Case& c : {Case{"linked", Outcome::Token, true, false, 1, 0, 1}, Case{"cancelled", Outcome::Cancelled, true, false, 0, 1, 0},
                          Case{"kit error", Outcome::Error, true, false, 0, 1, 0},
                          Case{"linked elsewhere", Outcome::Token, true, true, 0, 1, 1},
                          Case{"logged out", Outcome::Token, false, false, 0, 1, 0}}) {
        SCOPED_TRACE(c.name);
        backend.calls.clear();
        backend.failing.clear();
        backend.loggedIn = c.loggedIn;
        if (c.linkRefused) backend.failing["LinkSocialAccount"] = {BackendErrorCode::LinkedDeviceAlreadyClaimed, "linked"};
        SignInAnswers(c.outcome);
        // Local counters, fresh for each case, that hide the fixture's members of the same names.
        int successes = 0, failures = 0;
        // No frame is stepped afterwards, so the helper has to call back before it returns for the
        // counts to hold.
        utils->ConnectToFacebook([&] { ++successes; }, [&] { ++failures; });
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(backend.Count("LinkSocialAccount"), c.links);
        EXPECT_EQ(backend.Count("LinkSocialAccount force"), 0) << "the helper never takes the account from another";
        EXPECT_FALSE(AskedToReclaim());
        // Expected in every case, the successful link included.
        EXPECT_FALSE(utils->IsConnectedToFB());
    }
}

}  // namespace
}  // namespace Pellow::test
