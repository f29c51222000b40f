/*
 * Tests the graphics, language and account deletion popups that open over the settings screen:
 * what they mark, what a choice stores, how they take repeated taps, and which requests and
 * restarts a deletion causes. Popups are fetched from the stack, pushed to the top and then shown.
 * They scale in and out over time, so the tests run frames before they measure or reopen one.
 * Languages() writes small tables to load in place of the shipped ones, and OpenDelete() swaps the
 * real restart for a list the tests can count. Backend replies arrive when a test sends them,
 * which lets it choose their order.
 */
#include <cmath>
#include <functional>
#include <filesystem>
#include <unistd.h>
#include <fstream>

#include "engine/render/QualitySettings.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "tests/ui/MenuScreensFixture.h"
#include "ui/settings/DeleteAccountViewModel.h"
#include "ui/settings/GraphicsButton.h"
#include "ui/settings/GraphicsPopupViewModel.h"
#include "ui/settings/LanguageButton.h"
#include "ui/settings/LanguagePopupViewModel.h"
#include "ui/widgets/FlagImage.h"

namespace Pellow::test {

class SettingsPopupsTest : public MenuScreensFixture {
protected:
    // A folder of language tables, each with the terms the popup shows.
    static std::string Languages(const std::vector<std::string>& codes) {
        // One folder per process: the suite's tests run side by side.
        std::string dir = ::testing::TempDir() + "/languages-" + std::to_string(getpid());
        // A test may call this more than once, so the folder is emptied first; otherwise tables
        // from an earlier call would be loaded as extra languages.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Each value ends in the code of its table, so a label shows which table it came from:
        // German is "Deutsch-de" in one and "Deutsch-en" in another. The stream is a temporary, so
        // each file is closed before the next is begun.
        for (const std::string& code : codes)
            std::ofstream(dir + "/" + code + ".json")
                << R"({"English": "English-)" << code << R"(", "German": "Deutsch-)" << code << R"(", "French": "Francais-)"
                << code << R"(", "Spanish": "Espanol-)" << code << R"(", "Italian": "Italiano-)" << code << R"("})";
        return dir;
    }
    // The popup may keep buttons it does not need at the moment, so only the active ones are
    // taken.
    std::vector<LanguageButton*> Shown(LanguagePopupViewModel* popup) const {
        std::vector<LanguageButton*> out;
        for (LanguageButton* b : popup->Buttons())
            if (b->gameObject()->activeSelf()) out.push_back(b);
        return out;
    }
    DeleteAccountViewModel* OpenDelete() {
        auto* popup = stack->GetViewModelAndPushToTop<DeleteAccountViewModel>();
        // Set before the popup is shown. A restart then just adds its reason to the list, and the
        // fixture's screens live on to be examined.
        popup->SetRestartHandler([this](ReloadGameReason r) { restarts.push_back(r); });
        popup->Show();
        return popup;
    }
    std::vector<ReloadGameReason> restarts;
};

TEST_F(SettingsPopupsTest, GraphicsPopupMarksTheRecommendedQualityAndHidesUltra) {
    // Stored before Start runs, so that the recommendation is in place when the controller comes
    // up.
    vb::StoredSettings::SetInt(GraphicsController::cRecommendedGraphicsQualityKey, static_cast<int>(GraphicsQuality::Medium));
    graphics->Start();
    settings->Show();
    auto* popup = stack->GetViewModelAndPushToTop<GraphicsPopupViewModel>();
    popup->Show();
    EXPECT_FALSE(popup->UltraButton()->gameObject()->activeSelf());
    ASSERT_EQ(popup->Buttons().size(), 3u);
    for (auto& b : popup->Buttons()) {
        // The name of the enum value is itself the localization term, so Medium is looked up as
        // "Medium".
        std::string name = vb::Localization::Get(vb::EnumToString(b->Quality()));
        EXPECT_EQ(b->ButtonText()->text(), b->Quality() == GraphicsQuality::Medium
                                               ? name + " (" + vb::Localization::Get("recommended") + ")"
                                               : name);
    }
    UISounds::Clear();
    // The last of the three buttons, which stands for High as the check on the settings text
    // shows. The popup keeps ownership; this is a borrowed pointer.
    GraphicsButton* high = popup->Buttons()[2].get();
    high->Button()->Press();
    // Checks all the buttons, so the one that was on before also has to lose its colour.
    for (auto& b : popup->Buttons())
        EXPECT_EQ(b->ButtonImage()->color(), b.get() == high ? b->OnColour() : b->OffColour());
    EXPECT_EQ(UISounds::Count("GenericOK"), 1);
    EXPECT_EQ(settings->CurrentGraphicsText()->term(), "High");
    EXPECT_TRUE(popup->Showing()) << "the popup stays open";
    EXPECT_EQ(popup->CloseButton()->gameObject()->tag(), "close_over_ui");
}

TEST_F(SettingsPopupsTest, FiveLanguagesOverThreeButtonsAndAChoiceIsStored) {
    auto* popup = stack->GetViewModelAndPushToTop<LanguagePopupViewModel>();
    // Loaded before the popup is shown, because showing it is what matches the buttons to the
    // languages.
    vb::Localization::Load(Languages({"de", "en", "fr-FR"}));
    vb::Localization::SetCurrentLanguage("en");
    popup->Show();
    ASSERT_EQ(Shown(popup).size(), 3u) << "the scene's button and two more";
    popup->Hide();
    Seconds(0.3f);
    // Three buttons are there from the first opening, so five languages need two more, and the
    // message is expected twice. The capture starts later than that opening, whose own messages
    // must not count.
    vb::Localization::Load(Languages({"de", "en", "es", "fr-FR", "it"}));
    vb::Localization::SetCurrentLanguage("en");
    vb::LogCapture log;
    popup->Show();
    EXPECT_EQ(log.Count("Not enough buttons for each language, creating more..."), 2);
    std::vector<LanguageButton*> shown = Shown(popup);
    ASSERT_EQ(shown.size(), 5u);
    int active = 0;
    for (LanguageButton* b : shown) {
        // A bool adds 0 or 1, so the sum is the number of buttons marked as current.
        active += b->ActiveButton();
        // The current language is tinted on, every other one off.
        EXPECT_EQ(b->ButtonImage()->color(), b->LanguageCode() == "en" ? b->OnColour() : b->OffColour())
            << b->LanguageCode();
    }
    EXPECT_EQ(active, 1);
    // Choosing German.
    LanguageButton* german = nullptr;
    for (LanguageButton* b : shown)
        if (b->LanguageCode() == "de") german = b;
    ASSERT_NE(german, nullptr);
    // Opened so that its language code and flag can be seen to follow the choice.
    settings->Show();
    UISounds::Clear();
    german->Button()->Press();
    EXPECT_EQ(vb::Localization::CurrentLanguageCode(), "de");
    EXPECT_EQ(vb::StoredSettings::GetString("Language"), "de");
    // The choice goes to two places under different keys, and both have to agree.
    EXPECT_EQ(store->GetString("active_language"), std::optional<std::string>("de"));
    EXPECT_EQ(settings->LanguageCode(), "de");
    EXPECT_EQ(settings->Flag()->Flag(), "flag_de");
    // The suffix shows that the button was relabelled from the newly chosen table; before the
    // press it would have come from the English one.
    EXPECT_EQ(german->ButtonText()->text(), "Deutsch-de");
    EXPECT_FALSE(popup->Showing());
    EXPECT_EQ(UISounds::Count("GenericOK"), 1);
    EXPECT_TRUE(log.Contains("The current language is: German"));
}

// A list longer than the popup: whichever language is current, its button ends inside the view.
TEST_F(SettingsPopupsTest, TheCurrentLanguageIsScrolledIntoView) {
    const std::vector<std::string> codes{"de", "en", "es", "fr-FR", "it", "nl", "pl", "pt", "sv", "tr", "da", "fi"};
    vb::Localization::Load(Languages(codes));
    auto* popup = stack->GetViewModelAndPushToTop<LanguagePopupViewModel>();
    vb::RectTransform* view = popup->ScrollRect()->viewport();
    ASSERT_NE(view, nullptr);
    for (const char* current : {"fi", "de", "pl"}) {
        SCOPED_TRACE(current);
        vb::Localization::SetCurrentLanguage(current);
        // The same popup is opened three times, so each opening has to scroll away from wherever
        // the last one ended.
        popup->Show();
        // World rectangles include the scale, so they are compared after the scale-in has ended.
        Seconds(0.3f);
        vb::Canvas::ForceUpdateCanvases();
        LanguageButton* active = nullptr;
        for (LanguageButton* b : Shown(popup))
            if (b->ActiveButton()) active = b;
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->LanguageCode(), current);
        vb::Rect seen = view->worldRect();
        vb::Rect button = active->Rect()->worldRect();
        // Half a unit of tolerance absorbs rounding at the edges of the view.
        EXPECT_GE(button.yMin(), seen.yMin() - 0.5f) << "below the view";
        EXPECT_LE(button.yMax(), seen.yMax() + 0.5f) << "above the view";
        popup->Hide();
        Seconds(0.3f);
    }
}

// Taps on a popup's close while it scales in, and again while it goes, count once: the second lands
// on the fading scrim, not on the settings screen under it, and closes nothing twice.
TEST_F(SettingsPopupsTest, TapsDuringTheShowAndHideCountOnce) {
    settings->Show();
    vb::Engine::Step();
    struct Case {
        const char* name;
        // Returns the popup through its base type so that one loop can serve all three. Fetching
        // is put off until a case runs, since it also pushes the popup to the top.
        std::function<std::pair<Popup*, vb::Button*>()> open;
    } cases[] = {
        {"graphics", [this] {
             auto* p = stack->GetViewModelAndPushToTop<GraphicsPopupViewModel>();
             return std::pair<Popup*, vb::Button*>{p, p->CloseButton()};
         }},
        {"language", [this] {
             auto* p = stack->GetViewModelAndPushToTop<LanguagePopupViewModel>();
             return std::pair<Popup*, vb::Button*>{p, p->CloseButton()};
         }},
        {"delete", [this] {
             auto* p = stack->GetViewModelAndPushToTop<DeleteAccountViewModel>();
             return std::pair<Popup*, vb::Button*>{p, p->CloseButton()};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [popup, close] = c.open();
        ASSERT_NE(close, nullptr);
        popup->Show();
        vb::Engine::StepFrames(6);  // a tenth of a second into the scale-in
        // Read once and used for both taps: the button may move or shrink as the popup goes, but a
        // player's second tap lands on the same spot.
        const vb::Vector2 at = Centre(close);
        UISounds::Clear();
        Tap(at);
        Tap(at);
        EXPECT_FALSE(popup->Showing());
        // One close sound for two taps shows that the second was not taken as another close.
        EXPECT_EQ(UISounds::Count("GenericClose"), 1);
        EXPECT_TRUE(settings->gameObject()->activeSelf()) << "the settings screen under it stays";
        // Lets the fading popup go completely before the next case taps the screen.
        Seconds(0.5f);
    }
}

TEST_F(SettingsPopupsTest, TheDeleteCountdownShowsWholeSecondsAndUnlocksAfterFive) {
    auto* popup = OpenDelete();
    std::vector<std::string> labels;
    const std::string word = vb::Localization::Get("delete");
    int frames = 0;
    // The limit ends the loop if the button never unlocks; the frame check then fails instead of
    // the test hanging.
    while (!popup->ConfirmButton()->interactable() && frames < 400) {
        const std::string& t = popup->CountdownText()->text();
        // Keeps a label only when it differs from the last, so sixty equal frames give one entry.
        // It is read before the step and while the button is locked, so the plain word shown on
        // unlocking does not get in.
        if (labels.empty() || labels.back() != t) labels.push_back(t);
        vb::Engine::Step();
        ++frames;
    }
    // At 60 frames a second, 5 s are 300 frames; two either way allow for rounding at the start
    // and the end.
    EXPECT_NEAR(frames, 300, 2) << "unlocked after 5 s of frames";
    EXPECT_EQ(popup->CountdownText()->text(), word);
    // Both ends are shown, which makes six labels in five seconds. Comparing the whole list also
    // rules out a skipped number or one that comes back.
    const std::vector<std::string> expected = {"(5) " + word, "(4) " + word, "(3) " + word, "(2) " + word,
                                               "(1) " + word, "(0) " + word};
    EXPECT_EQ(labels, expected);
    // Hiding and opening again starts over, locked.
    popup->Hide();
    Seconds(0.3f);
    popup->Show();
    // No frame has run since Show, so the lock and the label must be reset by Show itself and not
    // by a later update.
    EXPECT_FALSE(popup->ConfirmButton()->interactable());
    EXPECT_EQ(popup->CountdownText()->text(), "(5) " + word);
}

TEST_F(SettingsPopupsTest, AccountDeletion) {
    const std::string errorTitle = vb::Localization::Get("error");
    const std::string body = vb::Localization::Get("delete-account-error-body");
    // One run of the deletion: what the backend answers, and what must have been sent, shown and
    // restarted in the end.
    struct Case {
        const char* what;
        bool loggedIn;
        const char* unlinkError;   // nullptr: the unlink succeeds
        const char* deleteError;   // nullptr: the deletion succeeds
        int deleteCalls;
        bool restart;
        std::string popupBody;
    };
    const Case cases[] = {
        {"no login sends nothing", false, nullptr, nullptr, 0, false, body},
        {"a deletion that succeeds restarts once", true, nullptr, nullptr, 1, true, ""},
        {"a refused deletion shows the error and keeps playing", true, nullptr, "denied", 1, false,
         body + " CloudScriptError: denied"},
        {"a refused unlink shows the error", true, "no device", "denied", 1, false, body + " Unknown: no device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A restart ends the screens' lives: each case starts on a new set.
        TearDown();
        SetUp();
        // This list belongs to the fixture object and outlives the SetUp above, so it is emptied
        // by hand.
        restarts.clear();
        backend.calls.clear();
        backend.loggedIn = c.loggedIn;
        // Popups from here on belong to this case; earlier ones are not searched.
        const size_t popupsBefore = ui->shownConfirmationPopups().size();
        auto* popup = OpenDelete();
        // Just over the five seconds of the countdown; before that the confirm button is locked.
        Seconds(5.1f);
        ASSERT_TRUE(popup->ConfirmButton()->interactable());
        ASSERT_TRUE(popup->ConfirmButton()->isActiveAndEnabled());
        popup->ConfirmButton()->Press();
        // Read straight after the press, with no reply given: a logged-in player's unlink and
        // deletion are both sent at once, neither waiting for the other.
        EXPECT_EQ(backend.Count("DeleteAccount"), c.deleteCalls);
        EXPECT_EQ(backend.Count("UnlinkAndroidDeviceID"), c.loggedIn ? 1 : 0);
        if (c.loggedIn) {
            EXPECT_TRUE(ui->SpinnerShown());
            // The unlink is answered first, so its error has to be shown while the deletion is
            // still open, and must not cause a second one to be sent.
            if (c.unlinkError) backend.Fail("UnlinkAndroidDeviceID", c.unlinkError);
            else backend.Succeed("UnlinkAndroidDeviceID");
            EXPECT_EQ(backend.Count("DeleteAccount"), 1) << "the deletion is sent once, never again after the unlink";
            if (c.deleteError) backend.Fail("DeleteAccount", c.deleteError);
            else backend.Succeed("DeleteAccount");
        }
        // Holds without a login too, where no request was sent and no reply will come to hide the
        // spinner.
        EXPECT_FALSE(ui->SpinnerShown());
        EXPECT_EQ(restarts.size(), c.restart ? 1u : 0u);
        if (c.restart) {
            EXPECT_EQ(restarts[0], ReloadGameReason::DeletedAccount);
            EXPECT_FALSE(popup->Showing());
        }
        if (!c.popupBody.empty()) {
            const auto& shown = ui->shownConfirmationPopups();
            ASSERT_GT(shown.size(), popupsBefore);
            bool found = false;
            // Searches all popups since the case began, because the last case refuses both
            // requests and the wanted text need not be in the newest popup.
            for (size_t i = popupsBefore; i < shown.size(); ++i)
                found |= shown[i].title == errorTitle && shown[i].body == c.popupBody;
            EXPECT_TRUE(found) << "an error popup with: " << c.popupBody;
        }
        popup->Hide();
        Seconds(0.3f);
    }
}

TEST_F(SettingsPopupsTest, RepliesAfterTheRestartBeganAreDropped) {
    auto* popup = OpenDelete();
    Seconds(5.1f);
    popup->ConfirmButton()->Press();
    // Just the deletion is answered, which starts the restart while the unlink is still waiting
    // for its reply.
    backend.Succeed("DeleteAccount");
    ASSERT_EQ(restarts.size(), 1u);
    // Taken after the restart was asked for, so any popup beyond this number comes from the late
    // reply or the second press.
    const size_t popups = ui->shownConfirmationPopups().size();
    backend.Fail("UnlinkAndroidDeviceID", "late");
    // A press during the restart must not send a second deletion, which the last check confirms.
    popup->ConfirmButton()->Press();
    EXPECT_EQ(ui->shownConfirmationPopups().size(), popups) << "a late error shows nothing";
    EXPECT_EQ(restarts.size(), 1u);
    EXPECT_EQ(backend.Count("DeleteAccount"), 1);
}

}  // namespace Pellow::test
