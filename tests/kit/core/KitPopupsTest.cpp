/*
 * Tests the kit's own screens: the no-internet popup, the update popup, the loading screen and the
 * debug console. Connectivity checks go to a small HTTP server run on a thread of the test, which
 * can be switched to fail or to answer slowly and which counts what it is asked. KitPopupsTest
 * steps game time while letting web requests finish, and sends the remote configuration signal by
 * hand. KitLoadingScreenTest builds on it with a boot scene, a core and a module that finishes on
 * command, so the moment the kit becomes ready is the test's choice.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Browser.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/web/WebClient.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLModuleAbstract.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/core/popups/BLDebugConsole.h"
#include "kit/core/popups/BLLoadingScreen.h"
#include "kit/core/popups/BLNoInternetPopup.h"
#include "kit/core/popups/BLUpdatePopup.h"
#include "kit/core/tools/KitEndpoints.h"
#include "kit/monetisation/BLUserConsent.h"
#include "tests/kit/core/KitFixture.h"

namespace Brightloop::test {
namespace {

// A page that is up unless told otherwise, on 127.0.0.1.
class ConnectivityPage {
public:
    // The port is known only after binding, so the check address is set last. Waiting for the
    // server to run means that the first check finds it listening, and that stop() in the
    // destructor has a running server to end.
    ConnectivityPage() {
        server.Get("/", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            const int now = ++answering;
            // Raises the recorded maximum without a lock. When another thread changes it first,
            // the exchange fails, reloads most and the loop compares again. With a second answer
            // under way now is 2 and most is 1, so 2 is stored; a later lone answer has now at 1
            // and changes nothing.
            for (int most = mostAnswering; now > most && !mostAnswering.compare_exchange_weak(most, now);) {
            }
            if (int ms = delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            if (up)
                res.set_content("ok", "text/plain");
            else
                res.status = 503;
            --answering;
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        KitEndpoints::SetConnectivityCheckUrl("http://127.0.0.1:" + std::to_string(port) + "/");
    }
    // The handlers use the members through this, so the server thread must have ended before any
    // of them is destroyed.
    ~ConnectivityPage() {
        server.stop();
        thread.join();
    }
    httplib::Server server;
    // Atomic, like the counters below, because the test thread and the server's threads use them
    // at the same time.
    std::atomic<bool> up{true};
    std::atomic<int> hits{0};
    std::atomic<int> delayMs{0};  // how long each answer takes
    // Checks being answered now, and the most there were at once.
    std::atomic<int> answering{0}, mostAnswering{0};
    int port = 0;
    std::thread thread;
};

class KitPopupsTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        analytics.Listen();
    }
    // Steps frames, letting requests finish between them.
    void Run(float seconds, float step = 0.1f) {
        // Adding a half rounds to the nearest frame count, so a quotient a little under a whole
        // number loses no frame: 3 seconds at 0.1 give 30 frames.
        for (int i = 0; i < static_cast<int>(seconds / step + 0.5f); ++i) {
            vb::WebClient::WaitAll(2.0f);
            vb::Engine::Step(step);
        }
        // The last frame may have sent a request of its own; it ends before the caller looks at
        // the results.
        vb::WebClient::WaitAll(2.0f);
    }
    BLNoInternetPopup* MakeNoInternetPopup() {
        vb::GameObject* go = vb::GameObject::Create("NoInternet");
        // The object stays inactive until popUp is set, so the popup never runs without its cover.
        // The cover is a child, so hiding it leaves the popup itself active and checking.
        go->SetActive(false);
        vb::GameObject* cover = vb::GameObject::Create("Cover");
        cover->transform()->SetParent(go->transform(), false);
        auto* popup = go->AddComponent<BLNoInternetPopup>();
        popup->popUp = cover;
        go->SetActive(true);
        return popup;
    }
    // The remote configuration arrives with these values.
    void RemoteArrives(bool switchedOn, double delay) {
        // The values go in before the signal, because listeners read them when OnInitialized
        // fires.
        BLRemoteConfig::OverrideDefaultValue("BLNoInternetPopup", BLRemoteValue(switchedOn));
        BLRemoteConfig::OverrideDefaultValue("CheckInternetDelayWhenConnected", BLRemoteValue(delay));
        BLRemoteConfig::OverrideDefaultValue("CheckInternetDelayWhenNotConnected", BLRemoteValue(delay));
        BLRemoteConfig::Callbacks().OnInitialized.Invoke(true);
    }
};

TEST_F(KitPopupsTest, TheNoInternetPopupFollowsThePageAndSaysEachChangeOnce) {
    // The page comes before the popup, so that its address is in place for the very first check.
    ConnectivityPage page;
    BLNoInternetPopup* popup = MakeNoInternetPopup();
    Run(0.2f);
    EXPECT_TRUE(popup->HasInternetConnection());
    RemoteArrives(true, 1.0);
    Run(0.5f);
    EXPECT_FALSE(popup->popUp->activeSelf());
    page.up = false;
    // Three seconds at a delay of one second hold several failing checks, yet the count below must
    // stay at one.
    Run(3.0f);
    EXPECT_FALSE(popup->HasInternetConnection());
    EXPECT_TRUE(popup->popUp->activeSelf());
    EXPECT_EQ(analytics.Count("NoInternetPopupDisplayed"), 1) << "shown once, however often it is checked";
    page.up = true;
    Run(2.0f);
    EXPECT_TRUE(popup->HasInternetConnection());
    EXPECT_FALSE(popup->popUp->activeSelf());
    EXPECT_EQ(analytics.Count("NoInternetPopupDisabledManually: False"), 1);
    EXPECT_EQ(analytics.Count("NoInternetPopupDisplayed"), 1);
}

TEST_F(KitPopupsTest, SwitchedOffThePopupNeverShowsWhileTheConnectionIsStillFollowed) {
    ConnectivityPage page;
    page.up = false;
    BLNoInternetPopup* popup = MakeNoInternetPopup();
    Run(0.2f);
    EXPECT_FALSE(popup->HasInternetConnection()) << "the first check runs whatever the switch";
    // Hits so far are set aside, so that only checks made after the remote values arrive are
    // counted.
    int before = page.hits;
    page.up = true;
    RemoteArrives(false, 0.2);
    Run(2.0f);
    EXPECT_TRUE(popup->HasInternetConnection()) << "and again when the remote values arrive";
    // A periodic check every 0.2 s would have added about ten hits over these two seconds; the
    // single one comes from the arrival of the values.
    EXPECT_EQ(page.hits - before, 1) << "no periodic check while switched off";
    EXPECT_FALSE(popup->popUp->activeSelf());
    EXPECT_EQ(analytics.Count("NoInternetPopupDisplayed"), 0);
}

// Remote delays of 0 (or nothing that is a number) do not start a check every physics step: one check
// is in flight at most, and checks come no closer than the floor.
TEST_F(KitPopupsTest, NoMoreThanOneConnectivityCheckIsInFlightWhateverTheRemoteDelay) {
    // NaN has a case of its own because every ordering comparison with it is false, so a plain
    // test for a value below the floor would let it through.
    for (double delay : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(delay);
        ConnectivityPage page;
        // An answer takes 50 ms of wall time while the frames below run without waiting, so checks
        // that did not wait for each other would overlap at the page. Run is not used here, since
        // it waits for requests before each frame and would hide that.
        page.delayMs = 50;
        BLNoInternetPopup* popup = MakeNoInternetPopup();
        RemoteArrives(true, delay);
        // 300 frames of one physics step each: six seconds of game time, a few milliseconds of wall
        // time. The page counts the checks it answers at once (other requests of the kit may be in
        // flight beside them).
        for (int i = 0; i < 300; ++i) vb::Engine::Step(0.02f);
        vb::WebClient::WaitAll(5.0f);
        EXPECT_LE(page.mostAnswering, 1) << "checks in flight at once";
        EXPECT_FALSE(popup->checkInFlight()) << "the answer ends the check";
        // The popup goes before the page does at the end of the pass, so the next delay starts
        // with one popup and a new page.
        vb::Destroy(popup->gameObject());
        vb::Engine::Step(0.02f);
    }
}

TEST_F(KitPopupsTest, TheUpdatePopupAsksAfterConsentWhenTheRemoteVersionIsNewer) {
    // The list of opened pages is static, so entries from earlier tests would spoil the count of
    // one below.
    vb::Browser::ClearHistory();
    vb::GameObject* go = vb::GameObject::Create("Update");
    // Inactive until the panel and both buttons are assigned, as the popup may need them once it
    // wakes.
    go->SetActive(false);
    vb::GameObject* panel = vb::GameObject::Create("Panel");
    panel->transform()->SetParent(go->transform(), false);
    vb::GameObject* closeObj = vb::GameObject::Create("Close");
    closeObj->transform()->SetParent(panel->transform(), false);
    vb::GameObject* storeObj = vb::GameObject::Create("Store");
    storeObj->transform()->SetParent(panel->transform(), false);
    auto* popup = go->AddComponent<BLUpdatePopup>();
    popup->popUp = panel;
    popup->CloseButton = closeObj->AddComponent<vb::Button>();
    popup->UpdateAppButton = storeObj->AddComponent<vb::Button>();
    go->SetActive(true);
    EXPECT_FALSE(panel->activeSelf());
    // The application is 0.1.0; the backend wants 0.2.0 and the player may not close it.
    BLRemoteConfig::OverrideDefaultValue("BLVersionToBeUpdated", BLRemoteValue(std::string("0.2.0")));
    BLRemoteConfig::OverrideDefaultValue("BLUpdatePopupClosable", BLRemoteValue(int32_t{0}));
    EXPECT_FALSE(panel->activeSelf()) << "nothing before consent";
    // Consent is signalled by hand. The popup compares versions at this point, and 0.2.0 is newer
    // than 0.1.0.
    BLUserConsent::OnComplete().Invoke();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(closeObj->activeSelf());
    EXPECT_EQ(analytics.Count("UpdatePopupDisplayed"), 1);
    popup->UpdateAppButton->onClick.Invoke();
    EXPECT_TRUE(panel->activeSelf()) << "the store button leaves it open";
    // An assertion rather than an expectation, since the next line indexes the first entry.
    ASSERT_EQ(vb::Browser::opened().size(), 1u);
    EXPECT_NE(vb::Browser::opened()[0].find("com.velbrook.game"), std::string::npos);
    BLUserConsent::OnComplete().Invoke();
    EXPECT_EQ(analytics.Count("UpdatePopupDisplayed"), 1) << "already visible";
    // The same version, or one that does not parse, is up to date.
    for (const char* remote : {"0.1.0", "x.y"}) {
        BLRemoteConfig::OverrideDefaultValue("BLVersionToBeUpdated", BLRemoteValue(std::string(remote)));
        EXPECT_TRUE(popup->IsAppUpToDate()) << remote;
    }
}

class SlowSettings : public BLModuleSettingsAbstract<SlowSettings> {
public:
    static constexpr const char* NAME = "SlowSettings";
    static constexpr const char* PATH = "Brightloop/SlowSettings";
};

// A module under the core that finishes when told.
class SlowModule : public BLModuleAbstract<SlowModule, BLModuleCallbacks, SlowSettings> {
public:
    BLModule* Parent() const override { return BLCore::Instance(); }
    std::string EventName() const override { return "Slow"; }
    std::string RemoteConfigKey() const override { return "Slow"; }
    // Reports success to the kit; until a test calls this, the module counts as unfinished and
    // holds the loading screen open.
    void Finish() { InitializationComplete(true); }

protected:
    void InitializeCallbacks() override {
        InitWithoutTimer();
        // The module starts when the core signals initialization, so the core must exist before
        // this component is added.
        BLCore::Instance()->Callbacks().Initialization.Subscribe(this, [this] { Initialize(); });
    }
    // Starting completes nothing by itself, which leaves the end to Finish.
    void InitializeModule() override {}
};

class KitLoadingScreenTest : public KitPopupsTest {
protected:
    void SetUp() override {
        // Calls the base of KitPopupsTest directly and passes over that class's own SetUp, which
        // would start listening before the boot scene is loaded.
        KitFixture::SetUp();
        vb::SceneManager::SetDataRoot(vb::test::FixturePath("kit/data"));
        // The settings are registered before SlowModule is created further down, so that the
        // module can find them.
        AddSettings<SlowSettings>("SlowSettings", "slow", "Slow", "1.0.0");
        vb::SceneManager::LoadScene("KitBoot");
        // Once the boot scene is there, so that the probe's manager lives in it.
        analytics.Listen();
        vb::GameObject* root = vb::GameObject::Create("Brightloop");
        root->AddComponent<BLCore>();
        slow = vb::GameObject::Create("Slow")->AddComponent<SlowModule>();
    }
    BLLoadingScreen* MakeScreen(LoadedAction action, ProgressMode mode) {
        vb::GameObject* go = vb::GameObject::Create("Loading");
        // The action, the mode and the bar are all set while the object is inactive, so the screen
        // starts with its final configuration.
        go->SetActive(false);
        auto* screen = go->AddComponent<BLLoadingScreen>();
        screen->ActionWhenLoaded = action;
        screen->Mode = mode;
        screen->ProgressBar = go->AddComponent<vb::Image>();
        screen->ProgressBar->SetFillAmount(0.0f);
        go->SetActive(true);
        return screen;
    }
    SlowModule* slow = nullptr;
};

TEST_F(KitLoadingScreenTest, ByTimeItClosesWhenTheKitIsReadyWithTheBarWhereTimeHadIt) {
    BLLoadingScreen* screen = MakeScreen(LoadedAction::ClosePanel, ProgressMode::LoadWithTime);
    Run(3.0f);
    EXPECT_FALSE(screen->closed());
    slow->Finish();
    Run(0.1f);
    EXPECT_TRUE(screen->closed());
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    // Thirty frames and one more of 0.1 s make 3.1 s; the tolerance allows for one frame either
    // way.
    EXPECT_NEAR(screen->totalTime(), 3.1f, 0.11f);
    // The bar stays near 0.3 after about three seconds: closing does not fill it up.
    EXPECT_NEAR(screen->ProgressBar->fillAmount(), 0.3f, 0.02f);
    EXPECT_EQ(analytics.Count("LoadingScreenCompleted"), 1);
}

TEST_F(KitLoadingScreenTest, WaitingForTheKitItLoadsTheNextSceneOnce) {
    BLLoadingScreen* screen = MakeScreen(LoadedAction::LoadNextScene, ProgressMode::LoadWithInit);
    Run(1.0f);
    EXPECT_NEAR(screen->ProgressBar->fillAmount(), 0.5f, 1e-6) << "the remote configuration is done, the slow module not";
    // Capturing starts here, so only lines logged from the finish onward are counted.
    vb::LogCapture log;
    slow->Finish();
    // A full second is run rather than one frame, so that a second completion or a second load
    // would have time to show up.
    Run(1.0f);
    EXPECT_EQ(analytics.Count("LoadingScreenCompleted"), 1);
    EXPECT_EQ(log.Count("[BLLoadingScreen] Loading screen completed in"), 1);
    EXPECT_NE(vb::SceneManager::GetSceneByName("KitNext"), nullptr);
    EXPECT_NEAR(screen->ProgressBar->fillAmount(), 1.0f, 1e-6);
    EXPECT_EQ(vb::SceneManager::sceneCount(), 2) << "the boot scene and one next scene, loaded once";
}

TEST_F(KitPopupsTest, TheConsoleShowsARepeatedLineOnceAndLinesFromOtherThreads) {
    vb::GameObject* go = vb::GameObject::Create("Console");
    auto* console = go->AddComponent<BLDebugConsole>();
    console->_text = go->AddComponent<vb::Text>();
    console->Init();
    vb::Log::Info("same line");
    vb::Log::Info("same line");
    vb::Log::Warning("careful");
    std::thread worker([] { vb::Log::Info("from the worker"); });
    // The worker is joined before the frames are stepped, so its line has been logged by the time
    // the text is read.
    worker.join();
    vb::Engine::StepFrames(2);
    const std::string& text = console->_text->text();
    size_t first = text.find("same line\n");
    ASSERT_NE(first, std::string::npos);
    // Searching from one character past the first match finds any second copy.
    EXPECT_EQ(text.find("same line\n", first + 1), std::string::npos);
    EXPECT_NE(text.find("<color=yellow>careful</color>\n"), std::string::npos);
    EXPECT_NE(text.find("from the worker\n"), std::string::npos);
    console->MaxLogSize = 40;
    // A hundred characters against a limit of 40 leave the last 40 x's and push out every earlier
    // line.
    console->AddMessage(std::string(100, 'x'));
    EXPECT_EQ(console->_text->text(), std::string(40, 'x')) << "only the last characters are kept";
}

}  // namespace
}  // namespace Brightloop::test
