/*
 * Tests how connection checks turn into status, events and online mode, in two halves. The first
 * gives NetworkService a fake checker whose results the test hands in, so each answer comes at a
 * chosen frame, and both of the service's events land in one list that also shows their order. The
 * second runs the real WebReachabilityChecker over loopback sockets, where replies, refusals and
 * time-outs take real time and the checker has to be pumped until it reports.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/web/WebClient.h"
#include "hosted/FakeGameBackend.h"
#include "engine/core/Log.h"
#include "foundation/loading/LoadingController.h"
#include "online/backend/NetworkService.h"
#include "online/backend/ProfileService.h"
#include "online/backend/WebReachabilityChecker.h"
#include "tests/online/FakeReachabilityChecker.h"
#include "tests/support/BackendServer.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using Connection = NetworkService::ConnectionType;

// Holds the fake backend and the event list for the whole test, while the service and its checker
// are made by Make(). A test that resets the engine has to call Make() again before it uses the
// checker pointer.
class NetworkServiceTest : public vb::test::EngineFixture {
protected:
    // Builds the service on a new object. The address is set before the component is added, so the
    // service finds it from the start; an empty one means there is no server to check.
    NetworkService* Make(const std::string& address) {
        backend.serverAddress = address;
        backend.Install();
        auto* go = vb::GameObject::Create("Network");
        auto* network = go->AddComponent<NetworkService>();
        auto fake = std::make_unique<FakeReachabilityChecker>();
        // The pointer is taken before the move because the service owns the checker afterwards. It
        // is valid only as long as the service keeps that checker.
        checker = fake.get();
        network->UseChecker(std::move(fake));
        network->OnOnlineModeChanged.Subscribe([this](bool on) { events.push_back(on ? "online" : "offline"); });
        network->OnNetworkServiceStatusChanged.Subscribe(
            [this](Connection c) { events.push_back(c == Connection::Connected ? "connected" : "disconnected"); });
        return network;
    }
    vb::hosted::FakeGameBackend backend;
    FakeReachabilityChecker* checker = nullptr;
    std::vector<std::string> events;
};

TEST_F(NetworkServiceTest, ChecksRaiseOnlyChangesAndNoConnectionLeavesOnlineModeFirst) {
    NetworkService* network = Make("http://127.0.0.1:1");
    EXPECT_EQ(checker->settings.url, "http://127.0.0.1:1/v1/ping");
    EXPECT_EQ(checker->settings.expectedBody, "velbrook-ok");
    EXPECT_EQ(checker->settings.checkInterval, 10.0f);
    EXPECT_EQ(checker->settings.checkIntervalNoConnection, 1.0f);
    EXPECT_EQ(checker->settings.timeout, 5.0f);
    // One result handed to the checker and what it must cause. The rows build on each other, since
    // the status left by one decides whether the next is a change: the same Connected raises
    // "connected" after WalledGarden but nothing after Connected. Reordering them changes the
    // expected events.
    struct Step {
        bool timeout;
        NetworkStatus status;
        std::vector<std::string> events;
        // True only for Connected: a portal counts as connected for the event but gives no
        // connectivity.
        bool connectivity;
    };
    // Stored status starts at no connection.
    const std::vector<Step> steps = {
        {false, NetworkStatus::NotReachable, {}, false},               // the same: nothing
        {false, NetworkStatus::WalledGarden, {"connected"}, false},    // a portal: connected, no connectivity
        {false, NetworkStatus::Connected, {"connected"}, true},
        {false, NetworkStatus::Connected, {}, true},
        {false, NetworkStatus::PendingCheck, {}, false},               // stored silently
        {false, NetworkStatus::NotReachable, {"offline", "disconnected"}, false},
        {true, NetworkStatus::NotReachable, {}, false},                // a time-out with the same status: a log line
        {false, NetworkStatus::Connected, {"connected"}, true},
        {true, NetworkStatus::NotReachable, {"offline", "disconnected"}, false},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        events.clear();
        if (steps[i].timeout)
            checker->TimeOut(steps[i].status);
        else
            checker->Finish(steps[i].status);
        // Read straight after the result with no engine step between, so the events must be raised
        // inside the checker's report. Comparing whole lists also fixes the order, "offline"
        // before "disconnected".
        EXPECT_EQ(events, steps[i].events);
        EXPECT_EQ(network->HasConnectivity(), steps[i].connectivity);
        EXPECT_EQ(network->CurrentStatus(), steps[i].status);
    }
    events.clear();
    network->ForceOfflineMode();  // offline already: nothing
    EXPECT_TRUE(events.empty());
}

TEST_F(NetworkServiceTest, WithoutAnAddressNothingIsCheckedOrEnabled) {
    NetworkService* network = Make("");
    vb::Engine::Step();  // Start
    network->TryEnableOnlineMode();
    // Gives a check put off to a later frame the chance to show itself before the zero is
    // asserted.
    for (int i = 0; i < 5; ++i) vb::Engine::Step();
    EXPECT_EQ(checker->starts, 0);
    EXPECT_FALSE(network->EnablingOnlineMode());
    EXPECT_FALSE(network->InOnlineMode());
    EXPECT_FALSE(network->HasConnectivity());
    EXPECT_TRUE(events.empty());
}

TEST_F(NetworkServiceTest, WithAnAddressTheFirstCheckDecidesHowOnlineModeIsSwitchedOn) {
    struct Case {
        const char* name;
        NetworkStatus status;
        bool loggedIn;
        const char* line;     // logged after the answer
        const char* outcome;  // logged once the steps have ended
        vb::LogLevel outcomeLevel;
        bool online;
    };
    // The first row is logged in and still fails, so the connection is judged before the login.
    // The last shows that a portal is enough to go on to the login branch.
    const std::vector<Case> cases = {
        {"no connection", NetworkStatus::NotReachable, true, "TryEnableOnlineMode: No connection so not enabling online mode)",
         "TryEnableOnlineMode: No connection so not enabling online mode)", vb::LogLevel::Error, false},
        {"logged in", NetworkStatus::Connected, true, "Enabling online mode for already logged in user..",
         "Enabling Online Mode", vb::LogLevel::Info, true},
        // The start-up's chain belongs to the loading controller; without one the steps end in an error.
        {"not logged in", NetworkStatus::WalledGarden, false, "Enabling online mode for not logged in user..",
         "TryEnableOnlineModeRoutine Error In Coroutine = ", vb::LogLevel::Error, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's objects, so that the count of starts below begins at 0 with a
        // new checker. The backend belongs to the fixture and outlives the reset, which is why its
        // calls are cleared separately.
        vb::Engine::Reset();
        events.clear();
        NetworkService* network = Make("http://127.0.0.1:1");
        backend.loggedIn = c.loggedIn;
        backend.calls.clear();
        auto* profile = network->gameObject()->AddComponent<ProfileService>();
        // Created before the step so that lines logged during Start are caught, and anew in each
        // case so that an earlier case's line cannot satisfy this one.
        vb::LogCapture log;
        vb::Engine::Step();  // Start: the first check goes out
        profile->Init();
        EXPECT_EQ(checker->starts, 1);
        // The flag stays up from the moment the check goes out until the steps end, whether they
        // succeed or fail.
        EXPECT_TRUE(network->EnablingOnlineMode());
        checker->Finish(c.status);
        for (int i = 0; i < 10; ++i) vb::Engine::Step();
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_TRUE(log.Contains(c.outcome, c.outcomeLevel));
        EXPECT_FALSE(network->EnablingOnlineMode());
        EXPECT_EQ(network->InOnlineMode(), c.online);
        EXPECT_EQ(std::count(events.begin(), events.end(), "online"), c.online ? 1 : 0);
        if (c.online) {
            EXPECT_EQ(backend.Count("GetPlayerCombinedInfo"), 1);
            EXPECT_EQ(backend.Count("GetFriendsList"), 1);
        }
        // Asked again while on (or after the steps ended without), a second check starts only when off.
        network->TryEnableOnlineMode();
        // Start accounts for one check. The repeated request adds another only while online mode
        // is off, hence 1 when on and 2 when off.
        EXPECT_EQ(checker->starts, c.online ? 1 : 2);
    }
}

TEST_F(NetworkServiceTest, TheStartUpWaitsForOnlineModeOnlyWithAnAddressAndAtMostFifteenSeconds) {
    struct Case {
        const char* name;
        std::string address;
        int answerFrame;  // the frame the check answers "no connection"; 0: never
        int framesWaited;
        bool warned;
    };
    // A step counts as 1/60 s here, so 30 frames are half a second and 15 * 60 = 900 frames the
    // full wait. In the second row the answer is "no connection" and the wait still ends without a
    // warning: it waits for the attempt to finish, not for it to succeed.
    const std::vector<Case> cases = {
        {"no address", "", 0, 0, false},
        {"an answer after half a second", "http://127.0.0.1:1", 30, 30, false},
        {"no answer", "http://127.0.0.1:1", 0, 15 * 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vb::Engine::Reset();
        NetworkService* network = Make(c.address);
        vb::Engine::Step();  // Start: with an address the check goes out
        EXPECT_EQ(network->EnablingOnlineMode(), !c.address.empty());
        vb::LogCapture log;
        auto wait = vb::StartRoutine(network, LoadingController::WaitForOnlineMode());
        int frames = 0;
        // The cap of 1200 frames lies well past the expected 900, so a wait that never ends fails
        // the comparison below instead of hanging the test.
        while (vb::IsRunning(wait) && frames < 20 * 60) {
            vb::Engine::Step();
            ++frames;
            // The frame is counted before this comparison, so it is at least 1 and an answerFrame
            // of 0 never matches.
            if (frames == c.answerFrame) checker->Finish(NetworkStatus::NotReachable);
        }
        // One frame either way: the routine notices the end on the frame after it.
        EXPECT_NEAR(frames, c.framesWaited, 1);
        EXPECT_EQ(log.Contains("Online mode was not on within 15 s; playing on while it connects", vb::LogLevel::Warning),
                  c.warned);
    }
}

TEST_F(NetworkServiceTest, CheckConnectionAnswersTheFirstResult) {
    NetworkService* network = Make("http://127.0.0.1:1");
    struct Case {
        NetworkStatus status;
        Connection answer;
    };
    for (const Case& c : std::vector<Case>{{NetworkStatus::Connected, Connection::Connected},
                                           {NetworkStatus::WalledGarden, Connection::Connected},
                                           {NetworkStatus::NotReachable, Connection::Disconnected}}) {
        std::optional<Connection> answer;
        network->CheckConnection([&](Connection a) { answer = a; });
        // A step without a result must leave the question open; the answer may come only from the
        // check that the question restarted.
        vb::Engine::Step();
        EXPECT_FALSE(answer);
        EXPECT_TRUE(checker->restarted);
        checker->Finish(c.status);
        // The answer may take up to three steps to arrive after the result. The assertion after
        // the loop guards the dereference.
        for (int i = 0; i < 3 && !answer; ++i) vb::Engine::Step();
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.answer);
    }
}

// The real checker against a listener on 127.0.0.1.
class WebReachabilityCheckerTest : public vb::test::EngineFixture {
protected:
    // A request given up by its checker, such as the one to /slow, may still be open, so requests
    // are waited for before the engine is torn down.
    void TearDown() override {
        vb::WebClient::WaitAll(5.0f);
        EngineFixture::TearDown();
    }
    // Runs the checker until its first report; which one it was.
    static std::string FirstReport(WebReachabilityChecker& checker, const std::string& url, float timeout = 5.0f) {
        ReachabilityChecker::Settings settings;
        settings.url = url;
        settings.expectedBody = "velbrook-ok";
        settings.timeout = timeout;
        checker.Configure(settings);
        std::string report;
        // Both callbacks write to a local of this function, so the checker must not be updated
        // after the return. The callers only read its status.
        checker.OnCheckFinished.Subscribe([&] { report = "finished"; });
        checker.OnCheckTimedOut.Subscribe([&] { report = "timed out"; });
        checker.StartContinuous(true);
        // No engine step drives this checker, so the pump's condition updates it on each poll. If
        // the pump ends without a report the result is empty, which matches neither expected text.
        vb::test::PumpUntil([&] {
            checker.Update();
            return !report.empty();
        });
        return report;
    }
};

TEST_F(WebReachabilityCheckerTest, TheRightReplyConnectsAnotherIsAWalledGardenNoneIsNoConnection) {
    // A port that was free a moment ago: bound, then closed, so nothing listens there.
    int closedPort = 0;
    {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        // The port is left at 0 by the initialiser, which asks the system to pick a free one;
        // getsockname then reads back which it was, in network byte order.
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        socklen_t len = sizeof addr;
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        closedPort = ntohs(addr.sin_port);
        close(s);
    }
    httplib::Server server;
    server.Get("/v1/ping", [](const httplib::Request&, httplib::Response& res) { res.set_content("velbrook-ok", "text/plain"); });
    server.Get("/portal", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>Sign in</html>", "text/html"); });
    // Sends the right text, but after 800 ms against a time-out of 200 ms, so only the lateness
    // can make this case fail to connect.
    server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        res.set_content("velbrook-ok", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until the server is stopped, so it needs a thread of its own. The
    // port is already known from the bind, and the loop below holds back the first request until
    // the server runs.
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    struct Case {
        std::string url;
        float timeout;
        std::string report;
        NetworkStatus status;
    };
    const std::vector<Case> cases = {
        {base + "/v1/ping", 5.0f, "finished", NetworkStatus::Connected},
        {base + "/portal", 5.0f, "finished", NetworkStatus::WalledGarden},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/v1/ping", 5.0f, "finished", NetworkStatus::NotReachable},
        {base + "/slow", 0.2f, "timed out", NetworkStatus::NotReachable},
    };
    // Only EXPECT is used while the thread runs: an ASSERT would return past the join, and
    // destroying a joinable thread ends the program.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // A new checker for each case, so that no status or subscription carries over.
        WebReachabilityChecker checker;
        EXPECT_EQ(FirstReport(checker, c.url, c.timeout), c.report);
        EXPECT_EQ(checker.Status(), c.status);
    }
    // Stopping comes first because it lets the listening call return; joining before it would wait
    // forever.
    server.stop();
    thread.join();
}

// Ties the two sides together: the real server must answer at cPingPath with the very text that
// FirstReport expects, or the status would not be Connected.
TEST_F(WebReachabilityCheckerTest, TheServerAnswersItsPing) {
    vb::test::BackendServer server;
    WebReachabilityChecker checker;
    EXPECT_EQ(FirstReport(checker, server.Url() + NetworkService::cPingPath), "finished");
    EXPECT_EQ(checker.Status(), NetworkStatus::Connected);
}

}  // namespace
}  // namespace Pellow::test
