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
#include "online/backend/GoogleManager.h"
#include "ui/settings/SignInWithGoogle.h"

namespace Pellow::test {

class SettingsMenuTest : public MenuScreensFixture {};

TEST_F(SettingsMenuTest, TheSoundSwitchStoresItsTextAndEachPressWhooshes) {
    settings->Show();
    vb::Engine::Step();
    SettingsToggleButton* toggle = settings->SoundToggle();
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->Toggled()) << "sound starts on";
    // Cleared after the screen has opened, so the count at the end covers the two presses alone.
    UISounds::Clear();
    toggle->Button()->Press();
    // The switch is stored as text, and the capital letter is part of the stored form.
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
    // Cleared after opening, so ticks from showing the screen do not count.
    vb::Haptics::desktop()->Clear();
    toggle->Button()->Press();
    // Vibration is read from store as a bool, whereas the sound switch above is text in
    // StoredSettings.
    EXPECT_FALSE(store->GetBool("vibration"));
    EXPECT_EQ(Ticks(), 0) << "switching off gives no tick";
    toggle->Button()->Press();
    EXPECT_TRUE(store->GetBool("vibration"));
    EXPECT_EQ(Ticks(), 1);
}

TEST_F(SettingsMenuTest, OfflinePressesToastOfflineAndOpenNothing) {
    settings->Show();
    vb::Engine::StepFrames(2);
    // No status is set first: the fixture has to start without a connection for this to hold.
    EXPECT_EQ(settings->OnlineButtonsLook(), "Disabled");
    // Pointers to member functions let three handlers run through the same checks, called directly
    // and not through their buttons.
    struct Case {
        const char* what;
        void (SettingsViewModel::*press)();
    };
    for (const Case& c : {Case{"change name", &SettingsViewModel::OnChangeName},
                          Case{"delete account", &SettingsViewModel::OnDeleteAccount},
                          Case{"connect with the social network", &SettingsViewModel::PressedConnectWithFacebook}}) {
        SCOPED_TRACE(c.what);
        size_t before = notifications->shownTexts().size();
        (settings->*c.press)();
        // Gives the toast time to come up, and keeps it apart from the next one so that each press
        // can be held to exactly one.
        Seconds(2.5f);
        ASSERT_EQ(notifications->shownTexts().size(), before + 1);
        EXPECT_EQ(notifications->shownTexts().back(), vb::Localization::Get("offline"));
    }
    settings->GoogleSignIn()->OnGoogleSignInButtonClicked();
    Seconds(2.5f);
    EXPECT_EQ(notifications->shownTexts().back(), vb::Localization::Get("offline"));
    EXPECT_FALSE(stack->GetViewModel<ChangeNameViewModel>()->gameObject()->activeSelf());
    EXPECT_FALSE(stack->GetViewModel<DeleteAccountViewModel>()->gameObject()->activeSelf());
    EXPECT_FALSE(ui->SpinnerShown());
    // Covers all four presses: none may have sent a request.
    EXPECT_TRUE(backend.calls.empty());
}

TEST_F(SettingsMenuTest, ALostConnectionClosesTheOnlinePopups) {
    // Connected before the screen opens, as the online handlers would otherwise just toast.
    network->SetStatus(NetworkStatus::Connected);
    settings->Show();
    vb::Engine::StepFrames(2);
    EXPECT_EQ(settings->OnlineButtonsLook(), "Normal");
    settings->OnChangeName();
    auto* changeName = stack->GetViewModel<ChangeNameViewModel>();
    EXPECT_TRUE(changeName->Showing());
    // Opened while the name popup is still showing, so that a single lost connection has two
    // popups to close.
    settings->OnDeleteAccount();
    auto* deleteAccount = stack->GetViewModel<DeleteAccountViewModel>();
    EXPECT_TRUE(deleteAccount->Showing());
    network->SetStatus(NetworkStatus::NotReachable);
    EXPECT_EQ(settings->OnlineButtonsLook(), "Disabled");
    EXPECT_FALSE(changeName->Showing());
    EXPECT_FALSE(deleteAccount->Showing());
    // Hidden, the screen ignores the network.
    settings->Hide();
    network->SetStatus(NetworkStatus::Connected);
    // The look stays as it was when the screen was hidden.
    EXPECT_EQ(settings->OnlineButtonsLook(), "Disabled");
}

TEST_F(SettingsMenuTest, APopupMissingFromTheStackIsSkippedWhenTheConnectionDrops) {
    auto* changeName = stack->GetViewModel<ChangeNameViewModel>();
    // With one popup gone from the stack, the screen has to go on to the next instead of stopping
    // at the one it cannot find.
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
    // Raises the success event directly, without a login, which is enough to trigger the reward
    // claim.
    facebook->OnPlayfabFBAuthSuccess.Invoke();
    EXPECT_TRUE(settings->FacebookToggle()->Toggled());
    EXPECT_EQ(backend.Count(SettingsViewModel::cFacebookRewardFunction), 1);
    // The first claim is answered before the second event, so the reward counts as paid and not
    // merely as under way.
    ASSERT_TRUE(backend.Succeed(SettingsViewModel::cFacebookRewardFunction));
    // Starts after the first claim, so whatever that one logged is left out of the count.
    vb::LogCapture log;
    facebook->OnPlayfabFBAuthSuccess.Invoke();
    EXPECT_EQ(backend.Count(SettingsViewModel::cFacebookRewardFunction), 1) << "no second claim";
    EXPECT_EQ(log.CountLevel(vb::LogLevel::Info) + log.CountLevel(vb::LogLevel::Error), 0) << "and nothing logged";
}

TEST_F(SettingsMenuTest, TheGoogleSignInEndsSignedInOrInErrorAndAlwaysHidesTheSpinner) {
    network->SetStatus(NetworkStatus::Connected);
    settings->Show();
    SignInWithGoogle* google = settings->GoogleSignIn();
    // The refusal comes first because a success leaves the player signed in.
    for (bool succeed : {false, true}) {
        SCOPED_TRACE(succeed ? "the backend signs in" : "the backend refuses");
        google->OnGoogleSignInButtonClicked();
        EXPECT_TRUE(ui->SpinnerShown());
        // Answered calls stay in the count, so it is 1 after the first press and 2 after the
        // second.
        ASSERT_EQ(backend.Count("LoginWithGoogleAccount"), succeed ? 2 : 1) << "the press sends a sign-in";
        if (succeed) backend.Succeed("LoginWithGoogleAccount");
        else backend.Fail("LoginWithGoogleAccount", "refused");
        EXPECT_FALSE(ui->SpinnerShown());
        EXPECT_EQ(google->IsLoggedIntoGoogle(), succeed);
        EXPECT_EQ(google->Toggle()->Label()->term(), succeed ? "signed-in" : "error");
    }
    // The login flag is static and would otherwise stay set for later tests in the same process.
    GoogleManager::SetLoggedInWithGoogle(false);
}

TEST_F(SettingsMenuTest, CopyAboutAndTheWayBack) {
    settings->Show();
    EXPECT_TRUE(settings->BackButtonObject()->activeSelf()) << "without a settings tab the screen has its back button";
    EXPECT_TRUE(settings->BackgroundObject()->activeSelf());
    EXPECT_EQ(settings->BackButtonObject()->tag(), "close");
    settings->CopyIDToClipboard();
    EXPECT_EQ(vb::Clipboard::GetText(), ClientPlayerInfo::MasterPlayerID());
    Seconds(0.2f);
    EXPECT_EQ(notifications->shownTexts().back(), vb::Localization::Get("copied-to-clipboard"));
    vb::Browser::ClearHistory();
    settings->SetAboutURL("https://www.example.com/about");
    // Shown again so that the button's visibility is decided with the new address.
    settings->Show();
    EXPECT_TRUE(settings->AboutButton()->gameObject()->activeSelf());
    settings->OnAboutButton();
    ASSERT_EQ(vb::Browser::opened().size(), 1u);
    EXPECT_EQ(vb::Browser::opened()[0], settings->AboutURL());
    // A tap at a screen position goes through the input system, so it also shows that nothing
    // covers the button.
    Tap(Centre(settings->CloseButton()));
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    // The flag is static and has to fall together with the screen.
    EXPECT_FALSE(SettingsViewModel::IsOpen);
}

// The about address comes from data: without a usable one the button is hidden with a warning and
// nothing reaches the browser.
TEST_F(SettingsMenuTest, AMissingOrMalformedAboutAddressHidesTheButton) {
    // In order: nothing, no scheme, a script scheme, a local file, a scheme without a host, a
    // space in the host and a line break in the path.
    const char* bad[] = {"", "velbrook.example.org/about", "javascript:alert(1)", "file:///etc/passwd", "https://",
                         "https://exa mple.com", "https://example.com/\nabout"};
    for (const char* url : bad) {
        SCOPED_TRACE(url);
        vb::Browser::ClearHistory();
        settings->SetAboutURL(url);
        settings->Show();
        EXPECT_FALSE(settings->AboutButton()->gameObject()->activeSelf());
        // Called directly although the button is hidden: the handler has to refuse the address by
        // itself.
        settings->OnAboutButton();
        EXPECT_TRUE(vb::Browser::opened().empty());
        settings->Hide();
        Seconds(0.2f);
    }
    // The shipped screen has no address: the warning is given once, not at every opening.
    vb::LogCapture log;
    // A second instance is needed because the one above has already met bad addresses. The capture
    // starts before loading, so a warning given while loading counts too.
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
    // Found by its path, so renaming or moving an object along it fails the assertion below.
    vb::Transform* tag = settings->transform()->Find("Panel/Scroll/Viewport/Body/PlayerIDTag");
    ASSERT_NE(tag, nullptr);
    auto* caption = tag->GetComponent<vb::Text>();
    EXPECT_EQ(caption->text(), "Player ID");
    vb::Localization::SetCurrentLanguage("de");
    // One frame is all the caption gets, and the screen is not opened again.
    vb::Engine::Step();
    EXPECT_EQ(caption->text(), "Spieler-ID");
    // The language is global, so it is put back for the tests that follow.
    vb::Localization::SetCurrentLanguage("en");
}

}  // namespace Pellow::test
