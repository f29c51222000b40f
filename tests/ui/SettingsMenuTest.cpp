/*
 * Exercises the settings screen and its popups: the toggles, the online buttons with and without a
 * connection, the social and Google links, and the id, about and close controls. Tests open the
 * screen with Show, then press a control or change the network status, and read the result from
 * the fakes that record toasts, backend calls, sounds and opened pages. Backend answers are given
 * by the test, so the state between a request and its answer can be checked too. The records grow
 * through a test, so checks either clear them first or compare with a count taken before.
 */
#include "engine/input/Browser.h"
#include "engine/input/Clipboard.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "tests/ui/MenuScreensFixture.h"
#include "ui/settings/ChangeNameViewModel.h"
#include "ui/settings/DeleteAccountViewModel.h"
#include "ui/settings/SettingsToggleButton.h"
#include "hosted/FakeGameServices.h"
#include "online/backend/GoogleManager.h"
#include "ui/settings/SignInWithGoogle.h"

namespace Pellow::test {

// Adds nothing to its base; it gives these tests a suite name of their own.
class SettingsMenuTest : public MenuScreensFixture {};

TEST_F(SettingsMenuTest, TheSoundSwitchStoresItsTextAndEachPressWhooshes) {
    settings->Show();
    vb::Engine::Step();
    SettingsToggleButton* toggle = settings->SoundToggle();
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->Toggled()) << "sound starts on";
    // Drops sounds made while the screen opened, so that the count of 2 at the end stands for the
    // two presses.
    UISounds::Clear();
    toggle->Button()->Press();
    EXPECT_EQ(vb::StoredSettings::GetString("sound"), "False");
    EXPECT_TRUE(sound->Muted());
    EXPECT_EQ(toggle->Label()->term(), "sound-off");
    toggle->Button()->Press();
    EXPECT_EQ(vb::StoredSettings::GetString("sound"), "True");
    EXPECT_FALSE(sound->Muted());
    EXPECT_EQ(UISounds::Count("GenericWhoosh"), 2);
}

TEST_F(SettingsMenuTest, OnlySwitchingVibrationOnGivesATick) {
    settings->Show();
    vb::Engine::Step();
    SettingsToggleButton* toggle = settings->VibrationToggle();
    ASSERT_TRUE(toggle->Toggled());
    // Ticks are counted from here: still 0 after the press that switches off, 1 after the press
    // that switches on.
    vb::Haptics::desktop()->Clear();
    toggle->Button()->Press();
    EXPECT_FALSE(store->GetBool("vibration"));
    EXPECT_EQ(Ticks(), 0) << "switching off gives no tick";
    toggle->Button()->Press();
    EXPECT_TRUE(store->GetBool("vibration"));
    EXPECT_EQ(Ticks(), 1);
}

TEST_F(SettingsMenuTest, OfflinePressesToastOfflineAndOpenNothing) {
    settings->Show();
    vb::Engine::StepFrames(2);
    // No network status is set in this test, so it relies on the fixture starting without a
    // connection.
    EXPECT_EQ(settings->OnlineButtonsLook(), "Disabled");
    struct Case {
        const char* what;
        void (SettingsViewModel::*press)();
    };
    for (const Case& c : {Case{"change name", &SettingsViewModel::OnChangeName},
                          Case{"delete account", &SettingsViewModel::OnDeleteAccount},
                          Case{"connect with the social network", &SettingsViewModel::PressedConnectWithFacebook}}) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case because the list keeps growing; every press must add exactly
        // one toast.
        size_t before = notifications->shownTexts().size();
        (settings->*c.press)();
        Seconds(2.5f);
        ASSERT_EQ(notifications->shownTexts().size(), before + 1);
        EXPECT_EQ(notifications->shownTexts().back(), vb::Localization::Get("offline"));
    }
    // This handler belongs to the sign-in component and not to SettingsViewModel, so it cannot
    // join the table above.
    settings->GoogleSignIn()->OnGoogleSignInButtonClicked();
    Seconds(2.5f);
    EXPECT_EQ(notifications->shownTexts().back(), vb::Localization::Get("offline"));
    EXPECT_FALSE(stack->GetViewModel<ChangeNameViewModel>()->gameObject()->activeSelf());
    EXPECT_FALSE(stack->GetViewModel<DeleteAccountViewModel>()->gameObject()->activeSelf());
    EXPECT_FALSE(ui->SpinnerShown());
    // The record is not cleared in this test, so the check covers the opening of the screen as
    // well as the presses.
    EXPECT_TRUE(backend.calls.empty());
}

TEST_F(SettingsMenuTest, ALostConnectionClosesTheOnlinePopups) {
    network->SetStatus(NetworkStatus::Connected);
    settings->Show();
    vb::Engine::StepFrames(2);
    EXPECT_EQ(settings->OnlineButtonsLook(), "Normal");
    settings->OnChangeName();
    auto* changeName = stack->GetViewModel<ChangeNameViewModel>();
    EXPECT_TRUE(changeName->Showing());
    settings->OnDeleteAccount();
    auto* deleteAccount = stack->GetViewModel<DeleteAccountViewModel>();
    EXPECT_TRUE(deleteAccount->Showing());
    // No frame is stepped before the checks, so the popups must close within the status change
    // itself.
    network->SetStatus(NetworkStatus::NotReachable);
    EXPECT_EQ(settings->OnlineButtonsLook(), "Disabled");
    EXPECT_FALSE(changeName->Showing());
    EXPECT_FALSE(deleteAccount->Showing());
    // Hidden, the screen ignores the network.
    settings->Hide();
    network->SetStatus(NetworkStatus::Connected);
    // "Disabled" is left over from the lost connection. A screen that still listened would have
    // gone back to "Normal", as it did at the start.
    EXPECT_EQ(settings->OnlineButtonsLook(), "Disabled");
}

TEST_F(SettingsMenuTest, APopupMissingFromTheStackIsSkippedWhenTheConnectionDrops) {
    auto* changeName = stack->GetViewModel<ChangeNameViewModel>();
    // Removed before the screen opens, so the screen works from then on with one of its two online
    // popups in the stack.
    stack->RemoveFromStack(changeName);
    network->SetStatus(NetworkStatus::Connected);
    settings->Show();
    settings->OnDeleteAccount();
    auto* deleteAccount = stack->GetViewModel<DeleteAccountViewModel>();
    ASSERT_TRUE(deleteAccount->Showing());
    network->SetStatus(NetworkStatus::NotReachable);
    EXPECT_FALSE(deleteAccount->Showing()) << "the popup that is there still closes";
}

TEST_F(SettingsMenuTest, ASecondSocialLinkSuccessPaysNothing) {
    settings->Show();
    // Raises the success event directly, without a login. The toggle turns on and the claim is
    // sent before the backend has answered.
    facebook->OnPlayfabFBAuthSuccess.Invoke();
    EXPECT_TRUE(settings->FacebookToggle()->Toggled());
    EXPECT_EQ(backend.Count(SettingsViewModel::cFacebookRewardFunction), 1);
    // The first claim must be answered before the event is raised again, so that the repeat meets
    // a reward already paid and not one still pending.
    ASSERT_TRUE(backend.Succeed(SettingsViewModel::cFacebookRewardFunction));
    // Capturing starts after the first success, so its own messages do not count.
    vb::LogCapture log;
    facebook->OnPlayfabFBAuthSuccess.Invoke();
    EXPECT_EQ(backend.Count(SettingsViewModel::cFacebookRewardFunction), 1) << "no second claim";
    EXPECT_EQ(log.CountLevel(vb::LogLevel::Info) + log.CountLevel(vb::LogLevel::Error), 0) << "and nothing logged";
}

TEST_F(SettingsMenuTest, TheGoogleSignInEndsSignedInSignedOutOrInErrorAndAlwaysHidesTheSpinner) {
    using Outcome = vb::hosted::GameServicesSignInResult::Outcome;
    vb::hosted::FakeGameServices services;
    // The fake services are installed before GoogleManager is created, so the manager never starts
    // without them.
    services.Install();
    auto* google = vb::GameObject::Create("Google")->AddComponent<GoogleManager>();
    network->SetStatus(NetworkStatus::Connected);
    settings->Show();
    SignInWithGoogle* signIn = settings->GoogleSignIn();
    struct Case {
        const char* name;
        Outcome outcome;
        const char* linkAnswer;  // nothing: no link is asked for; "ok" or a failure's message
        vb::hosted::BackendErrorCode code;
        bool signedIn;
        const char* term;
        bool asksToReclaim;
    };
    // All cases run on the same screen and manager with no sign-out between them. The case that
    // ends signed in therefore has to stay last.
    const std::vector<Case> cases = {
        {"the player cancels", Outcome::Cancelled, nullptr, {}, false, "sign-in", false},
        {"the platform fails", Outcome::Error, nullptr, {}, false, "error", false},
        {"the backend refuses the link", Outcome::Code, "refused", vb::hosted::BackendErrorCode::NotAuthorized, false, "error", false},
        {"linked to another account", Outcome::Code, "linked", vb::hosted::BackendErrorCode::LinkedDeviceAlreadyClaimed, false, "sign-in", true},
        {"linked", Outcome::Code, "ok", {}, true, "signed-in", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.signInResult = {c.outcome, c.outcome == Outcome::Code ? "server-code" : "", "no"};
        // Popups and link requests add up over the cases, so each case is measured against the
        // counts before its own press.
        const size_t popups = ui->shownConfirmationPopups().size();
        const int links = backend.Count("LinkGameServicesAccount");
        signIn->OnGoogleSignInButtonClicked();
        // An assertion that stops the test, because the answer given below needs a request to be
        // waiting.
        ASSERT_EQ(backend.Count("LinkGameServicesAccount"), links + (c.linkAnswer ? 1 : 0));
        if (c.linkAnswer) {
            EXPECT_TRUE(ui->SpinnerShown());
            // The other branch names FakeGameBackend in its call, which picks that class's Fail
            // with a message and an error code even if the fixture's backend type declares its
            // own.
            if (std::string(c.linkAnswer) == "ok")
                backend.Succeed("LinkGameServicesAccount");
            else
                backend.vb::hosted::FakeGameBackend::Fail("LinkGameServicesAccount", c.linkAnswer, c.code);
        }
        // Stands outside the branch so that it also covers the cases in which no link is asked
        // for.
        EXPECT_FALSE(ui->SpinnerShown());
        EXPECT_EQ(signIn->IsLoggedIntoGoogle(), c.signedIn);
        EXPECT_EQ(google->IsLoggedInWithGoogle(), c.signedIn);
        EXPECT_EQ(signIn->Toggle()->Label()->term(), c.term);
        ASSERT_EQ(ui->shownConfirmationPopups().size(), popups + (c.asksToReclaim ? 1 : 0));
        if (c.asksToReclaim) {
            EXPECT_EQ(ui->shownConfirmationPopups().back().body, vb::Localization::Get("reclaim-account-body"));
            // Closes the question without agreeing to it, so the next case starts with the popup
            // dismissed and no login as the other account is sent.
            ui->GenericPopup()->OnClosePressed();
        }
    }
    EXPECT_EQ(backend.Count("LoginWithGoogleAccount"), 0) << "no sign-in as another account without the player's yes";
}

TEST_F(SettingsMenuTest, CopyAboutAndTheWayBack) {
    settings->Show();
    EXPECT_TRUE(settings->BackButtonObject()->activeSelf()) << "without a settings tab the screen has its back button";
    EXPECT_TRUE(settings->BackgroundObject()->activeSelf());
    EXPECT_EQ(settings->BackButtonObject()->tag(), "close");
    settings->CopyIDToClipboard();
    EXPECT_EQ(vb::Clipboard::GetText(), ClientPlayerInfo::MasterPlayerID());
    // The toast is not there at once; 12 frames pass before it is looked for.
    Seconds(0.2f);
    EXPECT_EQ(notifications->shownTexts().back(), vb::Localization::Get("copied-to-clipboard"));
    vb::Browser::ClearHistory();
    settings->SetAboutURL("https://www.example.com/about");
    // The screen is already open, and Show is called again so that it takes up the new address.
    settings->Show();
    EXPECT_TRUE(settings->AboutButton()->gameObject()->activeSelf());
    settings->OnAboutButton();
    ASSERT_EQ(vb::Browser::opened().size(), 1u);
    EXPECT_EQ(vb::Browser::opened()[0], settings->AboutURL());
    // A touch at the button's centre, so this also proves that nothing lies over the button and
    // takes the press.
    Tap(Centre(settings->CloseButton()));
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    EXPECT_FALSE(SettingsViewModel::IsOpen);
}

// The about address comes from data: without a usable one the button is hidden with a warning and
// nothing reaches the browser.
TEST_F(SettingsMenuTest, AMissingOrMalformedAboutAddressHidesTheButton) {
    // In turn: empty, without a scheme, two schemes that are not web ones, without a host, with a
    // space in the host, and with a line break in the path.
    const char* bad[] = {"", "velbrook.example.org/about", "javascript:alert(1)", "file:///etc/passwd", "https://",
                         "https://exa mple.com", "https://example.com/\nabout"};
    for (const char* url : bad) {
        SCOPED_TRACE(url);
        vb::Browser::ClearHistory();
        settings->SetAboutURL(url);
        settings->Show();
        EXPECT_FALSE(settings->AboutButton()->gameObject()->activeSelf());
        // Calls the handler although its button is hidden, since the handler has to refuse the
        // address by itself.
        settings->OnAboutButton();
        EXPECT_TRUE(vb::Browser::opened().empty());
        settings->Hide();
        Seconds(0.2f);
    }
    // The shipped screen has no address: the warning is given once, not at every opening.
    vb::LogCapture log;
    // A new instance, as the one above has been given addresses and has already met bad ones. It
    // is opened twice and must warn once.
    auto fresh = LoadScreen<SettingsViewModel>("SettingsScreen");
    ASSERT_NE(fresh, nullptr);
    fresh->Show();
    fresh->Hide();
    fresh->Show();
    EXPECT_EQ(log.Count("about button is hidden", vb::LogLevel::Warning), 1);
}

// The caption of the id follows a language change at once, with the screen open.
TEST_F(SettingsMenuTest, ThePlayerIdCaptionFollowsTheLanguageAtOnce) {
    vb::Localization::SetCurrentLanguage("en");
    settings->Show();
    vb::Engine::Step();
    // The path follows the object names in the prefab, so renaming or moving one of them there
    // ends the test at the assertion below.
    vb::Transform* tag = settings->transform()->Find("Panel/Scroll/Viewport/Body/PlayerIDTag");
    ASSERT_NE(tag, nullptr);
    auto* caption = tag->GetComponent<vb::Text>();
    EXPECT_EQ(caption->text(), "Player ID");
    vb::Localization::SetCurrentLanguage("de");
    // One frame and no new Show: the open caption has to change by itself.
    vb::Engine::Step();
    EXPECT_EQ(caption->text(), "Spieler-ID");
    // The language is static state that other tests read. The check above is an EXPECT, which does
    // not end the test when it fails, so this line is still reached.
    vb::Localization::SetCurrentLanguage("en");
}

}  // namespace Pellow::test
