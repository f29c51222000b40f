#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/input/Browser.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/web/WebClient.h"
#include "liveops/MP_BubbleAnimation.h"
#include "liveops/VarsManager.h"
#include "tests/liveops/MakerRemoteConfigFixture.h"

namespace Pellow::test {
namespace {

// A page on 127.0.0.1 that answers 204; it can be stopped and started again on the same port.
class Page {
public:
    explicit Page(int wantedPort = 0) {
        server.Get("/generate_204", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        // Without a wanted port the system picks a free one. With one, a failed bind leaves -1 in
        // port, which the caller can compare with the port it asked for.
        port = wantedPort ? (server.bind_to_port("127.0.0.1", wantedPort) ? wantedPort : -1)
                          : server.bind_to_any_port("127.0.0.1");
        // The thread works on this object's server, so a Page must stay where it was built. The
        // constructor returns only once the server is running, so a request made right afterwards
        // finds it listening.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Page() {
        // The stop comes first because the thread sits in the listen loop until then, and the join
        // is needed because destroying a joinable std::thread ends the program.
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/generate_204"; }

    httplib::Server server;
    int port = 0;
    std::thread thread;
};

// The hub from the shipped prefab, its record as the asset has it.
class MP_MurrowObjectTest : public MakerRemoteConfigFixture {
public:
    void SetUp() override {
        MakerRemoteConfigFixture::SetUp();
        vb::GameObject* root = vb::SceneFile::InstantiatePrefab("MP_MurrowObject");
        ASSERT_NE(root, nullptr);
        hub = root->GetComponent<MP_MurrowObject>();
        vb::Engine::Step();
        ASSERT_NE(hub, nullptr);
    }
    void TearDown() override {
        // Requests still under way are given up to 5 seconds to finish before the base fixture
        // takes down what they may report to.
        vb::WebClient::WaitAll(5.0f);
        MakerRemoteConfigFixture::TearDown();
    }
    // Steps frames (letting the checks' requests finish) until `done` or `seconds` of frames went by.
    static bool RunUntil(const std::function<bool()>& done, float seconds) {
        // The limit is counted in frames, 60 to the second, so 5 seconds means 300 steps. The
        // short real sleep in each step gives the network time to answer, which stepping alone
        // would not.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            vb::Engine::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    vb::GameObject* popup() const { return hub->forceInternetPopup(); }
    MP_BubbleAnimation* bubble() const { return popup()->GetComponent<MP_BubbleAnimation>(); }
};

TEST_F(MP_MurrowObjectTest, TheRemoteLevelOrderReplacesValidNumbersInOrder) {
    struct Case {
        const char* data;
        std::vector<int> numbers;
        const char* logged;
    };
    // An entry that is no number is skipped without using up a position: "3,x,1" puts 3 first and
    // 1 second. A number out of range does use one up: in "0,9,2" the first two positions keep 1
    // and 2, and the 2 goes to the third. Positions the list does not reach keep their level, and
    // entries after the fifth are ignored.
    const Case cases[] = {
        {"3,x,1", {3, 1, 3, 4, 5}, "MP_LevelDataArray: x is not a valid level index"},
        {"0,9,2", {1, 2, 2, 4, 5}, "MP_LevelDataArray: 9 is outside 1..5; position 1 keeps level 2"},
        {"5,4,3,2,1,2,3", {5, 4, 3, 2, 1}, "MP_LevelDataArray: 7"},
        {"", {1, 2, 3, 4, 5}, "MP_LevelData is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // Restores the order 1 to 5 before the capture begins, so each row starts afresh and only
        // lines from the load itself are searched.
        hub->InitLevelData(5);
        vb::LogCapture log;
        hub->LoadLevelData(c.data);
        std::vector<int> numbers;
        for (const LevelInfo& info : hub->levelInfos()) numbers.push_back(info.levelNumber);
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
    // The shipped order is the identity of the main campaign, and so is the kit's default.
    hub->InitLevelData();
    ASSERT_FALSE(hub->levelInfos().empty());
    for (size_t i = 0; i < hub->levelInfos().size(); ++i) EXPECT_EQ(hub->levelInfos()[i].levelNumber, int(i) + 1);
}

TEST_F(MP_MurrowObjectTest, VersionsCompareByTheirWholeNumbers) {
    struct Case {
        const char* text;
        bool numericOrVersion;
    };
    // Two forms pass: a plain number, which may carry a sign, an exponent or spaces around it, and
    // a dotted list in which each part is a whole number. An empty part, as in "1..2", or any
    // letter in a part rules the second form out.
    for (Case c : {Case{"2.0", true}, Case{" 1.5e3 ", true}, Case{"-2", true}, Case{"1.2.3", true},
                   Case{"1.2.3-beta", false}, Case{"1..2", false}, Case{"", false}, Case{"  ", false},
                   Case{"v1.2", false}, Case{"1.2.x", false}, Case{"7", true}}) {
        EXPECT_EQ(MP_MurrowObject::IsNumericOrVersion(c.text), c.numericOrVersion) << "\"" << c.text << "\"";
    }
    EXPECT_EQ(MP_MurrowObject::CompareVersions("2.0", "2.0.1"), -1);
    EXPECT_EQ(MP_MurrowObject::CompareVersions("2.0", "1.9.9"), 1);
    // Parts compare as numbers and not as text: 10 is above 9, although "1.10" would sort before
    // "1.9". A missing part counts as 0, which makes 1.2 equal to 1.2.0.
    EXPECT_EQ(MP_MurrowObject::CompareVersions("1.10", "1.9"), 1);
    EXPECT_EQ(MP_MurrowObject::CompareVersions("1.2", "1.2.0"), 0);

    // Against the application's own version: a newer remote one opens the popup, an older one or one
    // that is not a version does not.
    struct Remote {
        const char* version;
        bool opens;
    };
    for (Remote r : {Remote{"0.0.1", false}, Remote{"1.x", false}, Remote{"999.0", true}}) {
        SCOPED_TRACE(r.version);
        // The popup is closed before each row, since the check is only expected to open it; a row
        // that should leave it shut would otherwise see an earlier state.
        hub->forceUpdatePopup()->SetActive(false);
        vb::LogCapture log;
        hub->Check_Force_Update(r.version);
        EXPECT_EQ(hub->forceUpdatePopup()->activeSelf(), r.opens) << vb::Application::version();
        if (std::string(r.version) == "1.x") {
            EXPECT_TRUE(log.Contains("is not a dot-separated list of whole numbers", vb::LogLevel::Warning));
        }
    }
}

TEST_F(MP_MurrowObjectTest, BannerCloseButtonsFollowTheRecordAndTheBannerSide) {
    hub->Init();
    record().banner_close_position = "RIGHT";
    hub->banner_position = MP_MurrowObject::BannerPosition::Bottom;
    hub->Show_Banner_Close_UI();
    VarsManager* vars = nullptr;
    // More than one object of this type may be in the scene, so the one wanted is picked by the
    // name of its object.
    for (auto* v : vb::GameObject::FindObjectsOfType<VarsManager>())
        if (v->gameObject()->name() == "BannerCanvas") vars = v;
    ASSERT_NE(vars, nullptr);
    EXPECT_FALSE(vars->obj1->activeSelf());
    ASSERT_TRUE(vars->obj3->activeSelf());
    // For a banner at the bottom the button's height follows the banner's: its y is the banner
    // height less 15.
    EXPECT_FLOAT_EQ(vars->obj3->transform()->position().y, hub->banner_height() - 15.0f);
    vb::LogCapture log;
    // The text "null" counts as no setting at all, and the button shown a moment ago has to be
    // hidden again, not just left as it was.
    record().banner_close_position = "null";
    hub->Show_Banner_Close_UI();
    EXPECT_TRUE(log.Contains("MP_BannerClose: NOT CONFIGURED"));
    EXPECT_FALSE(vars->obj3->activeSelf());
}

TEST_F(MP_MurrowObjectTest, TheInternetCheckOpensAndClosesThePopupAgainstALocalPage) {
    auto page = std::make_unique<Page>();
    const int port = page->port;
    MP_MurrowObject::SetConnectivityUrlForTests(page->Url());
    record().use_force_internet = true;
    hub->CheckInternetConnection();
    ASSERT_TRUE(RunUntil([&] { return hub->internetChecksStarted() == 1 && !hub->checkInFlight(); }, 5));
    EXPECT_FALSE(popup()->activeSelf()) << "reachable: nothing opens";

    page.reset();  // the page goes away
    hub->CheckInternetConnection();
    ASSERT_TRUE(RunUntil([&] { return popup()->activeSelf(); }, 6));
    EXPECT_TRUE(hub->mainCanvas()->enabled());
    EXPECT_EQ(bubble()->lastClip(), "Bubble_Open");
    int plays = bubble()->plays();
    // Still offline with the popup open: it is not animated again.
    hub->CheckInternetConnection();
    ASSERT_TRUE(RunUntil([&] { return hub->internetChecksStarted() == 3 && !hub->checkInFlight(); }, 6));
    EXPECT_EQ(bubble()->plays(), plays);

    page = std::make_unique<Page>(port);  // back on the same port
    ASSERT_EQ(page->port, port);
    hub->CheckInternetConnection();
    ASSERT_TRUE(RunUntil([&] { return bubble()->lastClip() == "Bubble_Close"; }, 6));
    // Until the close clip has hidden it the popup stays, and a failed check meanwhile does not reopen it.
    EXPECT_TRUE(popup()->activeSelf());
    hub->Open_Force_Internet();  // what a failed check's answer does
    EXPECT_EQ(bubble()->lastClip(), "Bubble_Close") << "the closing popup is not opened again";
    ASSERT_TRUE(RunUntil([&] { return !popup()->activeSelf(); }, 2));
    EXPECT_FALSE(hub->mainCanvas()->enabled());
}

TEST_F(MP_MurrowObjectTest, OneRepeatingCheckRunsHoweverOftenItIsAskedForAndChecksNeverOverlap) {
    Page page;
    MP_MurrowObject::SetConnectivityUrlForTests(page.Url());
    record().use_force_internet = true;
    hub->check_internet_each_5sc = true;
    hub->CheckForInternet();  // from the kit's remote configuration
    hub->Init();              // and from the maker's run
    hub->CheckForInternet();
    EXPECT_TRUE(hub->internetRoutineRunning());
    // The condition is never true, so this runs the full 11.5 seconds, or 690 frames. Checks fall
    // due at 5 and 10 seconds, giving 2; three separate loops would give 6, and a check made at
    // once on starting would give 3.
    RunUntil([] { return false; }, 11.5f);
    EXPECT_EQ(hub->internetChecksStarted(), 2) << "one check every 5 s";
    // A single check asked for while one is out is answered by that one.
    hub->CheckInternetConnection();
    hub->CheckInternetConnection();
    // The two requests just made add one check to the 2 from the loop, because the second arrives
    // while the first is still out.
    EXPECT_EQ(hub->internetChecksStarted(), 3);
}

TEST_F(MP_MurrowObjectTest, WithoutACheckAddressNothingIsAskedAndOneWarningSaysSo) {
    MP_MurrowObject::SetConnectivityUrlForTests({});
    record().use_force_internet = true;
    vb::LogCapture log;
    hub->CheckInternetConnection();
    // The end of a level asks for a check too, so this is a second occasion to warn, and the count
    // below must still be 1.
    hub->End_Of_Level_Logic();
    vb::Engine::StepFrames(3);
    EXPECT_EQ(hub->internetChecksStarted(), 0);
    // Warnings are counted whatever their text, so an unrelated warning during these steps would
    // fail the test as well.
    EXPECT_EQ(log.CountLevel(vb::LogLevel::Warning), 1);
    EXPECT_FALSE(popup()->activeSelf());
}

// The forced-update popup's store button opens the store page over https through the kit's store
// handler; the platform's "market:" link would be refused by the browser.
TEST_F(MP_MurrowObjectTest, TheStoreButtonOpensTheStorePageOverHttps) {
    std::vector<std::string> launched;
    vb::Browser::SetLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    vb::Browser::ClearHistory();
    VarsManager* vars = hub->forceUpdatePopup()->GetComponent<VarsManager>();
    ASSERT_NE(vars, nullptr);
    ASSERT_TRUE(vars->btn1);
    hub->Init();
    hub->Init();  // every run's Init wires the button afresh, once
    vars->btn1->onClick.Invoke();
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].rfind("https://", 0), 0u) << launched[0];
    EXPECT_NE(launched[0].find("id=" + vb::Application::identifier()), std::string::npos) << launched[0];
    vb::LogCapture log;
    EXPECT_FALSE(vb::Browser::OpenURL("market://details?id=" + vb::Application::identifier()));
    EXPECT_TRUE(log.Contains("Refused to open an address that is not http or https", vb::LogLevel::Warning));
    EXPECT_EQ(launched.size(), 1u);
    vb::Browser::SetLauncher(nullptr);
}

}  // namespace
}  // namespace Pellow::test
