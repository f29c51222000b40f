#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/input/Sharing.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/web/WebClient.h"
#include "kit/core/BLCore.h"
#include "kit/core/popups/BLDebugConsoleBuilder.h"
#include "kit/core/qa/BLQAModeAdsToggle.h"
#include "kit/core/qa/BLQAModeFloatingMenu.h"
#include "kit/core/qa/BLQAPasskeyScreen.h"
#include "kit/core/tools/KitEndpoints.h"
#include "kit/qa/BLQAManualConfigScreen.h"
#include "kit/ui/UIDrag.h"
#include "tests/kit/qa/QAFixture.h"
#include "tests/kit/rest/LoopbackBackend.h"

namespace Brightloop::test {
namespace {

// Adds a backend of its own to each test, so recorded requests and changed answers do not carry
// over from one test to the next.
class QAModeTest : public QAFixture {
protected:
    // The base comes first, since it sets up the save folder and the signing secret. The server
    // picks a free port, so its address is known only once it is built and must reach KitEndpoints
    // before a test creates a console.
    void SetUp() override {
        QAFixture::SetUp();
        backend = std::make_unique<QABackend>();
        KitEndpoints::SetBackendUrl(backend->url());
    }
    // The server goes last, so its address is still served while the base tears down. Destroying
    // it stops the listener and joins its thread.
    void TearDown() override {
        QAFixture::TearDown();
        backend.reset();
    }
    BLCore* MakeCore() {
        vb::GameObject* go = vb::GameObject::Create("Brightloop");
        return go->AddComponent<BLCore>();
    }
    // Sets the text through the field itself, so the screen reacts as it does to typing: the
    // submit button is switched and an old error cleared.
    void TypePasskey(BLQAModeConsole* console, const std::string& key) {
        console->passkeyScreen->keyField->SetText(key);
    }
    // activeSelf tells only of an object's own flag, so a screen left active inside a hidden
    // container would pass if the container were not asked too.
    bool ScreenShown(BLQAModeConsole* console, vb::Component* screen) {
        return console->screensContainer->activeSelf() && screen->gameObject()->activeSelf();
    }
    std::unique_ptr<QABackend> backend;
};

TEST_F(QAModeTest, QAModeStartsUnderDeveloperToolsOnlyWhenTheSettingsAskForIt) {
    // The first row starts QA mode without being in it, because no mode is stored yet. The last
    // two rows have a stored mode but lack either the setting or the developer flag, and both
    // answers are then false.
    struct Case {
        bool developer, inEditor, storedMode, start, inQa;
    } cases[] = {{true, true, false, true, false},  {true, true, true, true, true},
                 {true, false, true, false, false}, {false, true, true, false, false}};
    // The rows share one save folder and one settings object, so each pass writes all three inputs
    // again, storing unknown where no mode is meant.
    for (const Case& c : cases) {
        Developer(c.developer);
        BLMainSettings::settings()->QaModeInEditor = c.inEditor;
        BLQAModePersistenceClient::SaveQAMode(c.storedMode ? BLQAMode::manual : BLQAMode::unknown);
        EXPECT_EQ(BLQAModeConsole::ShouldStartQAMode(), c.start) << c.developer << c.inEditor << c.storedMode;
        EXPECT_EQ(BLQAModeConsole::IsInQAMode(), c.inQa) << c.developer << c.inEditor << c.storedMode;
    }
}

TEST_F(QAModeTest, APasskeyCheckFetchesBothListsWithTheTokenAndOffersTheConfiguration) {
    BLCore* core = MakeCore();
    BLQAModeConsole* console = MakeConsole();
    ASSERT_NE(console, nullptr);
    // Two frames give a check the chance to go out, so the empty request list below means that
    // none was started.
    Run(2);
    EXPECT_TRUE(ScreenShown(console, console->passkeyScreen.get()));
    EXPECT_EQ(vb::Time::timeScale(), 0.0f) << "the game waits for the tester";
    EXPECT_FALSE(console->passkeyScreen->submitButton->interactable()) << "nothing to submit yet";
    EXPECT_TRUE(backend->Requests().empty()) << "no stored token, no check";

    // Capturing starts before the button is pressed, so the search for secrets further down covers
    // the whole exchange.
    vb::LogCapture log;
    TypePasskey(console, backend->acceptedToken);
    EXPECT_TRUE(console->passkeyScreen->submitButton->interactable());
    console->passkeyScreen->submitButton->Press();
    EXPECT_TRUE(console->loadingPopup->activeSelf());
    EXPECT_EQ(console->loadingText->text(), "Verifying api token...");
    // The check makes two requests, one after the other, and Run waits for open requests before
    // each step. Six frames leave room for both answers and for the change of screen.
    Run(6);

    auto seen = backend->Requests();
    // Stops the test here on another count, since the loop below indexes both entries.
    ASSERT_EQ(seen.size(), 2u);
    std::string url = backend->url() + "/v1/abtests/com.velbrook.game/";
    for (size_t i = 0; i < 2; ++i) {
        // A missing header reads as "(none)", which fails the comparison with a clear text where
        // dereferencing the end iterator would be undefined.
        auto header = [&](const char* name) { return seen[i].headers.count(name) ? seen[i].headers.find(name)->second : "(none)"; };
        EXPECT_EQ(seen[i].target, "/v1/abtests/com.velbrook.game/");
        // The backend's own check: the signature of the whole address, the token as key id.
        EXPECT_EQ(header("Authorization"),
                  "HMAC " + backend->acceptedToken + " " + BackendSignature(kSecret, backend->url() + seen[i].target));
        EXPECT_EQ(header("x-device-id"), backend->acceptedToken);
        // The full list is asked for first, with 1, and the live list second, with 0. The address
        // is the same for both, so this header alone tells the backend which one to send.
        EXPECT_EQ(header("x-qa-mode"), i == 0 ? "1" : "0");
        EXPECT_EQ(header("Content-Type"), "application/json");
        EXPECT_EQ(header("x-app-build"), vb::Application::version());
        EXPECT_EQ(header("User-Agent"), vb::SystemInfo::deviceModel());
    }
    // Both requests go to the same address with the same secret, so this one signature stands for
    // both in the log search.
    std::string signature = BackendSignature(kSecret, url);

    EXPECT_EQ(BLQAModePersistenceClient::GetApiToken(), backend->acceptedToken);
    EXPECT_EQ(BLQAModePersistenceClient::GetAllVariables(), backend->fullList);
    EXPECT_EQ(BLQAModePersistenceClient::GetLiveVariables(), backend->liveList);
    EXPECT_FALSE(console->loadingPopup->activeSelf());
    EXPECT_TRUE(ScreenShown(console, console->manualConfigScreen.get())) << "no mode stored: the tester chooses";
    EXPECT_FALSE(console->titleBar->activeSelf());
    EXPECT_EQ(vb::Time::timeScale(), 0.0f);
    EXPECT_FALSE(core->IsInitialized()) << "the kit waits for a stored mode";
    EXPECT_FALSE(console->manualConfigScreen->cancelButton->gameObject()->activeSelf());

    // Nothing of what was sent is in the log: token, signature, headers.
    for (const vb::LogEntry& e : log.Entries()) {
        EXPECT_EQ(e.text.find(backend->acceptedToken), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find(signature), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("application/json"), std::string::npos) << e.text;
    }
    // The log keeps the address and the header names but masks the values, even harmless ones such
    // as the content type.
    EXPECT_TRUE(log.Contains("[BL QA] GET Request sent : curl " + url +
                             " -H \"Content-Type: ***\" -H \"User-Agent: ***\" -H \"Authorization: ***\" "
                             "-H \"x-device-id: ***\" -H \"x-app-build: ***\" -H \"x-qa-mode: ***\""));
}

// The counterpart of the first check: with token and mode both stored, the console verifies the
// token by itself, closes its screens and lets the kit start.
TEST_F(QAModeTest, AStoredModeAndTokenStartTheKitWithoutTheConfigurationScreen) {
    BLQAModePersistenceClient::SaveApiToken(backend->acceptedToken);
    BLQAModePersistenceClient::SaveQAMode(BLQAMode::Auto);
    BLQAModePersistenceClient::SaveAdsEnabled(false);
    // Set before the console is created, because the console stops time and later restores the
    // scale it found. A value other than 1 shows that it is restored and not merely reset.
    vb::Time::SetTimeScale(0.75f);
    BLCore* core = MakeCore();
    BLQAModeConsole* console = MakeConsole();
    EXPECT_EQ(console->passkeyScreen->keyField->text(), backend->acceptedToken) << "filled with the stored token";
    Run(1);
    EXPECT_FALSE(core->IsInitialized()) << "not before the check";
    Run(8);
    ASSERT_EQ(backend->Requests().size(), 2u) << "the stored token is checked at once";
    EXPECT_FALSE(console->screensContainer->activeSelf());
    EXPECT_EQ(vb::Time::timeScale(), 0.75f) << "the game resumes at its own speed";
    EXPECT_TRUE(console->floatingMenu->gameObject()->activeSelf());
    // Asks only that initialization has begun, not that it has finished within these frames.
    EXPECT_NE(core->GetInitializationStatus(), InitializationStatus::NOT_INITIALIZED) << "the kit started";
    EXPECT_TRUE(core->IsNoAd(BLAdType::Banner)) << "advertisements off as stored";
}

// Goes through three checks: the stored token refused, a typed token refused, then a good token
// whose second request fails. Each step of a check is stored when it succeeds, so the last one
// leaves a new full list beside the old live list.
TEST_F(QAModeTest, AFailedCheckShowsTheErrorAndReplacesNothing) {
    BLQAModePersistenceClient::SaveApiToken("old-key");
    // Marker texts that the backend does not send, so finding them later proves that the files
    // were not overwritten.
    Write(BLQAModePersistenceClient::ALL_VARIABLES_FILE, "[\"old full\"]");
    Write(BLQAModePersistenceClient::LIVE_VARIABLES_FILE, "[\"old live\"]");
    BLQAModeConsole* console = MakeConsole();
    Run(6);  // the stored "old-key" is refused
    EXPECT_EQ(console->passkeyScreen->errorText->text(), "HTTP 401");
    TypePasskey(console, "wrong-key");
    // This also makes the next assertion count: the second "HTTP 401" must come from the new check
    // and cannot be left over from the first.
    EXPECT_EQ(console->passkeyScreen->errorText->text(), "") << "typing clears the error";
    console->passkeyScreen->submitButton->Press();
    Run(6);
    EXPECT_EQ(console->passkeyScreen->errorText->text(), "HTTP 401");
    EXPECT_FALSE(console->loadingPopup->activeSelf());
    EXPECT_TRUE(ScreenShown(console, console->passkeyScreen.get()));
    EXPECT_EQ(BLQAModePersistenceClient::GetApiToken(), "old-key");
    EXPECT_EQ(BLQAModePersistenceClient::GetAllVariables(), "[\"old full\"]");
    EXPECT_EQ(BLQAModePersistenceClient::GetLiveVariables(), "[\"old live\"]");

    // Accepted token, live list refused: the token and full list are kept, the live list is not.
    backend->liveStatus = 500;
    // The backend looks at liveStatus only when x-qa-mode is not 1, so the first request still
    // succeeds and the second answers 500.
    TypePasskey(console, backend->acceptedToken);
    console->passkeyScreen->submitButton->Press();
    Run(8);
    EXPECT_EQ(console->passkeyScreen->errorText->text(), "HTTP 500");
    EXPECT_EQ(BLQAModePersistenceClient::GetApiToken(), backend->acceptedToken);
    EXPECT_EQ(BLQAModePersistenceClient::GetAllVariables(), backend->fullList);
    EXPECT_EQ(BLQAModePersistenceClient::GetLiveVariables(), "[\"old live\"]");
    EXPECT_TRUE(ScreenShown(console, console->passkeyScreen.get()));
}

TEST_F(QAModeTest, WithoutASigningSecretTheCheckFailsUnsent) {
    // Replaces the secret from SetUp before the console exists, since the stored token is checked
    // as soon as the console runs.
    BLSigningSecret::Override("");
    BLQAModePersistenceClient::SaveApiToken("old-key");
    vb::LogCapture log;
    BLQAModeConsole* console = MakeConsole();
    TypePasskey(console, backend->acceptedToken);
    console->passkeyScreen->submitButton->Press();
    Run(4);
    EXPECT_TRUE(backend->Requests().empty()) << "nothing unsigned goes out";
    // The message names the missing setting both on the screen and in the log, and the stored
    // token stays although another one was typed.
    EXPECT_NE(console->passkeyScreen->errorText->text().find("VELBROOK_KIT_SIGNING_SECRET"), std::string::npos);
    EXPECT_TRUE(log.Contains("VELBROOK_KIT_SIGNING_SECRET"));
    EXPECT_EQ(BLQAModePersistenceClient::GetApiToken(), "old-key");
    EXPECT_FALSE(console->loadingPopup->activeSelf());
}

TEST_F(QAModeTest, ClearingThePasskeyDisablesSubmitAndClearsTheError) {
    BLQAModeConsole* console = MakeConsole();
    BLQAPasskeyScreen* screen = console->passkeyScreen.get();
    TypePasskey(console, "abc");
    // Puts the error there by hand, so the test needs no request. Emptying the field must clear it
    // just as typing does.
    screen->errorText->SetText("HTTP 401");
    TypePasskey(console, "");
    EXPECT_FALSE(screen->submitButton->interactable());
    EXPECT_EQ(screen->errorText->text(), "");
}

TEST_F(QAModeTest, ThePasskeyIsShownMasked) {
    BLQAModeConsole* console = MakeConsole();
    // The ë takes two bytes in UTF-8, so the key has 6 characters in 7 bytes. Six asterisks show
    // that the mask counts characters.
    TypePasskey(console, "tëster");
    Run(1);
    EXPECT_EQ(console->passkeyScreen->keyField->textComponent()->text(), "******");
    EXPECT_EQ(console->passkeyScreen->keyField->text(), "tëster");
}

TEST_F(QAModeTest, TheTestersHeadersStayWithTheBackendsOrigin) {
    // It differs from the test's backend by its port alone, and the request below uses the same
    // path, so only a comparison of the whole origin can keep the two apart.
    QABackend other;  // another origin on 127.0.0.1
    BLQAModeConsole* console = MakeConsole();
    TypePasskey(console, backend->acceptedToken);
    console->passkeyScreen->submitButton->Press();
    Run(6);
    // The check has to have gone through first. Without it the tester's headers might not be in
    // use yet, and their absence below would prove nothing.
    ASSERT_EQ(backend->Requests().size(), 2u);
    vb::WebRequest request;
    request.url = other.url() + "/v1/abtests/com.velbrook.game/";
    bool done = false;
    vb::WebClient::Send(request, [&](const vb::WebResult&) { done = true; });
    Run(3);
    ASSERT_TRUE(done);
    auto seen = other.Requests();
    // The server records a request before it looks at the token, so this one is seen although it
    // is answered with 401.
    ASSERT_EQ(seen.size(), 1u);
    for (const char* name : {"Authorization", "x-device-id", "x-qa-mode", "x-app-build"})
        EXPECT_EQ(seen[0].headers.count(name), 0u) << name;
}

TEST_F(QAModeTest, VariablesForTheRemoteConfiguration) {
    Write(BLQAModePersistenceClient::ALL_VARIABLES_FILE,
          R"([{"id":"a","type":"CONFIG"},{"id":"b","type":"CONFIG"},{"id":"c","type":"ABTEST"}])");
    // The uneven spacing and the id "x", which the full list lacks, show that the live text is
    // returned unparsed and unfiltered.
    std::string live = "[ {\"id\": \"b\"} ,\n {\"id\": \"x\"} ]";
    Write(BLQAModePersistenceClient::LIVE_VARIABLES_FILE, live);
    // The ids stand in the opposite order to the full list and leave out "b". The result holds a,
    // then c: the ids only select, and the full list sets the order.
    Write(BLQAModePersistenceClient::ENABLED_IDS_FILE, R"(["c","a"])");
    BLQAModePersistenceClient::SaveQAMode(BLQAMode::manual);
    EXPECT_EQ(BLQAModeConsole::GetRCVariablesSetting(), R"([{"id":"a","type":"CONFIG"},{"id":"c","type":"ABTEST"}])")
        << "the chosen ones, in the full list's order";
    BLQAModePersistenceClient::SaveQAMode(BLQAMode::Auto);
    EXPECT_EQ(BLQAModeConsole::GetRCVariablesSetting(), live) << "the live text as it stands";
    BLQAModePersistenceClient::SaveQAMode(BLQAMode::unknown);
    EXPECT_EQ(BLQAModeConsole::GetRCVariablesSetting(), live);

    BLQAModePersistenceClient::SaveQAMode(BLQAMode::manual);
    Write(BLQAModePersistenceClient::ENABLED_IDS_FILE, R"({"a":1})");
    EXPECT_EQ(BLQAModeConsole::GetRCVariablesSetting(), "[]") << "ids that are not an array select nothing";
    // The ids are made valid again in the next line, so the empty result can only come from the
    // missing full list.
    std::filesystem::remove(saveDir / BLQAModePersistenceClient::ALL_VARIABLES_FILE);
    Write(BLQAModePersistenceClient::ENABLED_IDS_FILE, R"(["a"])");
    EXPECT_EQ(BLQAModeConsole::GetRCVariablesSetting(), "[]") << "no full list, nothing to apply";
}

// With two entries under the id "a", the first in the list is applied and the second dropped with
// a warning, so the result never holds the same id twice.
TEST_F(QAModeTest, ARepeatedIdAppliesTheFirstVariableOnly) {
    Write(BLQAModePersistenceClient::ALL_VARIABLES_FILE,
          R"([{"id":"a","type":"CONFIG","name":"first"},{"id":"a","type":"CONFIG","name":"second"}])");
    Write(BLQAModePersistenceClient::ENABLED_IDS_FILE, R"(["a"])");
    BLQAModePersistenceClient::SaveQAMode(BLQAMode::manual);
    vb::LogCapture log;
    EXPECT_EQ(BLQAModeConsole::GetRCVariablesSetting(), R"([{"id":"a","type":"CONFIG","name":"first"}])");
    EXPECT_TRUE(log.Contains("Variable id 'a' is listed more than once", vb::LogLevel::Warning));
}

// Two scales are remembered apart. The console saves 0.5 and restores it, the pause button then
// saves 0.5 and sets 0, and the reopened screen saves that 0 and restores it on cancel. Were the
// memory shared, the screen's 0 would replace the button's 0.5 and the game could not resume.
TEST_F(QAModeTest, TheGameIsPausedWhileAScreenIsUpAndThePauseButtonKeepsItsOwnScale) {
    vb::Time::SetTimeScale(0.5f);
    BLQAModeConsole* console = MakeConsole();
    EXPECT_EQ(vb::Time::timeScale(), 0.0f);
    // Closes the screens without a passkey or a configuration, the short way to the floating menu
    // that the menu tests below use as well.
    console->OnConfigurationCancelled();
    EXPECT_EQ(vb::Time::timeScale(), 0.5f) << "back to the speed from before the console";
    Run(1);
    BLQAModeFloatingMenu* menu = console->floatingMenu.get();
    menu->TogglePause();
    EXPECT_EQ(vb::Time::timeScale(), 0.0f);
    menu->GoHome();
    EXPECT_TRUE(ScreenShown(console, console->manualConfigScreen.get()));
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    console->manualConfigScreen->cancelButton->onClick.Invoke();
    EXPECT_EQ(vb::Time::timeScale(), 0.0f) << "the scale when the screen opened: paused";
    menu->TogglePause();
    EXPECT_EQ(vb::Time::timeScale(), 0.5f) << "play brings back the scale from before the pause";
}

TEST_F(QAModeTest, ThePauseHandleShowsPlayWhilePaused) {
    BLQAModeConsole* console = MakeConsole();
    console->OnConfigurationCancelled();
    Run(1);
    BLQAModeFloatingMenu* menu = console->floatingMenu.get();
    // The handle's Image is not declared as a text, so the cast may give null, which the next line
    // catches before the icon is read.
    auto* icon = dynamic_cast<vb::Text*>(menu->pausePlayHandle->Image.get());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->icon(), "pause");
    vb::PointerEventData tap;
    // Down and up with no OnDrag between them count as a tap. The icon then shows what the next
    // tap will do, not the current state.
    menu->pausePlayHandle->OnPointerDown(tap);
    menu->pausePlayHandle->OnPointerUp(tap);
    EXPECT_EQ(icon->icon(), "play");
    EXPECT_TRUE(menu->isPaused());
}

TEST_F(QAModeTest, TheMenuIsClampedInsideItsParentAfterADragExceptByThePauseHandle) {
    BLQAModeConsole* console = MakeConsole();
    console->OnConfigurationCancelled();
    Run(12);
    BLQAModeFloatingMenu* menu = console->floatingMenu.get();
    auto* rect = menu->GetComponent<vb::RectTransform>();
    // The console's canvas as a phone lays it out (a test program of its own draws no frame).
    rect->parentRectTransform()->SetSizeDelta({1080, 1920});
    // Taken after the parent has its new size, because the limits expected below are worked out
    // from both sizes.
    vb::Vector2 outer = rect->parentRectTransform()->rect().size(), inner = rect->rect().size();
    ASSERT_EQ(outer, vb::Vector2(1080, 1920));
    // The OnDrag call between down and up is what makes this a drag, so a handle's tap action must
    // not run.
    auto drag = [&](UIDrag* handle, vb::Vector2 by) {
        vb::PointerEventData e;
        e.position = {300, 300};
        handle->OnPointerDown(e);
        e.position = e.position + by;
        handle->OnDrag(e);
        handle->OnPointerUp(e);
    };
    // Positions are offsets from the parent's top right corner, and the menu keeps 40 units from
    // each edge. On the right and top the limit is therefore -40. On the bottom, a menu 150 high
    // would stop at 40 - 1920 + 150 = -1730.
    struct Case {
        const char* name;
        vb::Vector2 start;
        vb::Vector2 expected;
    } cases[] = {
        {"off the right and top", {500, 300}, {-40, -40}},
        {"off the left and bottom", {-5000, -9000}, {40 - outer.x + inner.x, 40 - outer.y + inner.y}},
        {"inside", {-200, -300}, {-200, -300}},
    };
    for (const Case& c : cases) {
        for (UIDrag* handle : {menu->bgHandle.get(), menu->logsHandle.get(), menu->homeHandle.get()}) {
            // Starts one unit short, so the drag by (1, 1) ends at the case's start point and the
            // clamp works on that. For "inside", (-201, -301) becomes (-200, -300) and stays
            // there.
            rect->SetAnchoredPosition(c.start - vb::Vector2(1, 1));
            drag(handle, {1, 1});  // a small drag, not a tap
            vb::Vector2 p = rect->anchoredPosition();
            EXPECT_NEAR(p.x, c.expected.x, 2.0f) << c.name << " by " << handle->name();
            EXPECT_NEAR(p.y, c.expected.y, 2.0f) << c.name << " by " << handle->name();
        }
    }
    // A tap on this handle would have called up the configuration screen and hidden the menu.
    EXPECT_TRUE(menu->gameObject()->activeSelf()) << "dragging the home handle does not go home";
    // Begins outside the right edge again. A clamp would bring x back to -40, so a positive x
    // after the drag shows that none took place.
    rect->SetAnchoredPosition({500, 300});
    vb::PointerEventData e;
    e.position = {300, 300};
    menu->pausePlayHandle->OnPointerDown(e);
    e.position = {310, 300};
    menu->pausePlayHandle->OnDrag(e);
    menu->pausePlayHandle->OnPointerUp(e);
    EXPECT_GT(rect->anchoredPosition().x, 0.0f) << "the pause handle moves the menu but does not clamp it";
    EXPECT_FALSE(menu->isPaused()) << "a drag is not a tap";
}

TEST_F(QAModeTest, ExpandingAnimatesTheMenuToSevenRowsOnUnscaledTime) {
    BLQAModeConsole* console = MakeConsole();
    console->OnConfigurationCancelled();
    BLQAModeFloatingMenu* menu = console->floatingMenu.get();
    auto* rect = menu->GetComponent<vb::RectTransform>();
    // Lets the menu settle at its collapsed height before that is measured.
    Run(20);
    // A height is 130 for each row, 10 for each gap and 20 for the insets, which makes 910 + 60 +
    // 20 = 990 for the seven rows checked at the end.
    float collapsed = menu->HeightFor(1);
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, collapsed);
    // Time is stopped before the tap, so an animation that ran on scaled time would not move at
    // all.
    vb::Time::SetTimeScale(0.0f);
    vb::PointerEventData tap;
    menu->expandCollapseHandle->OnPointerDown(tap);
    menu->expandCollapseHandle->OnPointerUp(tap);
    EXPECT_TRUE(menu->isExpanded());
    auto* icon = dynamic_cast<vb::Text*>(menu->expandCollapseHandle->Image.get());
    EXPECT_EQ(icon->icon(), menu->menuOpenedSprite);
    // Six frames make the 0.1 s named below. The height must lie strictly between both ends, which
    // rules out a menu that jumps to its full size.
    Run(6);
    EXPECT_GT(rect->sizeDelta().y, collapsed);
    EXPECT_LT(rect->sizeDelta().y, menu->HeightFor(7)) << "still on its way after 0.1 s";
    Run(10);
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, menu->HeightFor(7)) << "there while the game is paused";
    // 7 rows of 130, 6 gaps of 10, insets 10 and 10.
    EXPECT_FLOAT_EQ(menu->HeightFor(7), 7 * 130 + 6 * 10 + 20);
}

TEST_F(QAModeTest, HomeClosesAnOpenDebugMenuFirst) {
    BLQAModeConsole* console = MakeConsole();
    console->OnConfigurationCancelled();
    Run(1);
    BLQAModeFloatingMenu* menu = console->floatingMenu.get();
    ASSERT_NE(menu->debugConsoleBuilder.get(), nullptr) << "the kit's debug console sits in the QA console";
    menu->debugConsoleBuilder->ToggleDebugMenu();
    // Without this the check after GoHome would also pass for a menu that had not opened.
    ASSERT_TRUE(menu->debugConsoleBuilder->IsOpen);
    menu->GoHome();
    EXPECT_FALSE(menu->debugConsoleBuilder->IsOpen);
    EXPECT_TRUE(ScreenShown(console, console->manualConfigScreen.get()));
}

TEST_F(QAModeTest, TheAdvertisementSwitchStoresItsStateAndTellsTheKit) {
    BLCore* core = MakeCore();
    BLQAModeConsole* console = MakeConsole();
    console->OnConfigurationCancelled();
    Run(1);
    BLQAModeAdsToggle* toggle = console->floatingMenu->adsToggle.get();
    EXPECT_TRUE(toggle->GetState()) << "absent counts as on";
    EXPECT_EQ(toggle->adsText->text(), "ads\non");
    // Invokes the handle's event directly, so no pointer events are needed. IsNoAd has the
    // opposite sense to the switch: off here means true there.
    console->floatingMenu->adsHandle->Clicked.Invoke();
    EXPECT_FALSE(BLQAModePersistenceClient::GetAdsEnabled());
    EXPECT_EQ(toggle->adsText->text(), "ads");
    EXPECT_EQ(toggle->adsText->color(), toggle->adsOffTextColor);
    EXPECT_TRUE(core->IsNoAd(BLAdType::Interstitial));
    // A second click turns advertisements on again, which shows that the kit is told of both
    // directions.
    console->floatingMenu->adsHandle->Clicked.Invoke();
    EXPECT_FALSE(core->IsNoAd(BLAdType::Interstitial));
}

TEST_F(QAModeTest, ShareLogsWritesTheLogFileAndOffersIt) {
    BLQAModeConsole* console = MakeConsole();
    Run(1);
    vb::Log::Info("a line for the testers");
    Run(2);
    // Drops shares recorded earlier, so that the count of one below belongs to this call.
    vb::Sharing::Clear();
    console->ShareLogs();
    ASSERT_EQ(vb::Sharing::shares().size(), 1u);
    EXPECT_EQ(vb::Sharing::shares()[0].filePath, (saveDir / "bl_logs.txt").string());
    std::ifstream in(saveDir / "bl_logs.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("a line for the testers"), std::string::npos);
}

TEST_F(QAModeTest, TheErrorPopupRunsItsActionOnce) {
    BLQAModeConsole* console = MakeConsole();
    int runs = 0;
    // Both popups raise the same counter. The first is hidden by the loading popup without its
    // button being pressed, so its action must not run then, nor together with the second one's. A
    // total of 2 would mean that the old action was still attached.
    console->passkeyScreen->ShowErrorPopup("Something broke", "RETRY", [&] { ++runs; });
    EXPECT_TRUE(console->errorPopup->activeSelf());
    EXPECT_EQ(console->errorMessageText->text(), "Something broke");
    EXPECT_EQ(console->errorPopupButton->GetComponentInChildren<vb::Text>()->text(), "RETRY");
    console->passkeyScreen->SetLoadingPopup(true, "Loading...");
    EXPECT_FALSE(console->errorPopup->activeSelf()) << "the loading popup hides it";
    console->passkeyScreen->ShowErrorPopup("Again", "OK", [&] { ++runs; });
    console->errorPopupButton->Press();
    EXPECT_FALSE(console->errorPopup->activeSelf());
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace Brightloop::test
