/*
 * Tests messaging end to end: a real server process, player B's game with its services and stored
 * settings, and player A as a bare HTTP client. The fixture logs both in and makes them friends,
 * and StartGameOfB then brings up B's side, either straight to the server or through a proxy that
 * cuts a reply. Chat texts that pass B's message handler end up decoded in one list, which the
 * tests compare with what A said. Requests advance while the engine is stepped, so waiting goes
 * through Until rather than a plain sleep. Stopping and starting B's game on the same settings
 * file stands for a restart.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/storage/StoredSettings.h"
#include "engine/web/WebClient.h"
#include "foundation/online/MessagingConnect.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "hosted/HttpMessagingClient.h"
#include "online/backend/ProfileService.h"
#include "online/messaging/MessageHandler.h"
#include "online/messaging/MessagingService.h"
#include "online/messaging/SharedMessagingUtils.h"
#include "online/social/SeenService.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/EngineFixture.h"
#include "ui/chat/ChatScroller.h"
#include "ui/chat/FriendChatViewModel.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow::test {
namespace {

using velbrook::server::testing::Api;
using velbrook::server::testing::Player;
using velbrook::server::testing::ServerProcess;

// Passes everything to the server, but cuts the first poll reply that carries events in half.
class CuttingProxy {
public:
    explicit CuttingProxy(int serverPort) {
        // Passes on the method, path, cursor, Authorization header and body, and nothing else. A
        // request that needs another header or query parameter has to be given it here.
        auto forward = [this, serverPort](const httplib::Request& req, httplib::Response& res) {
            // One connection per request, so that a held poll holds up nothing else.
            httplib::Client client("127.0.0.1", serverPort);
            // Must outlast the time for which the server holds an empty poll, or a quiet poll
            // would come back to the client as a 502.
            client.set_read_timeout(40, 0);
            httplib::Headers headers;
            if (req.has_header("Authorization")) headers.emplace("Authorization", req.get_header_value("Authorization"));
            std::string path = req.path;
            // httplib keeps the query out of req.path, so it is put back by hand, as in
            // /v1/msg/poll?cursor=7.
            if (!req.params.empty()) path += "?cursor=" + req.get_param_value("cursor");
            auto answer = req.method == "GET" ? client.Get(path, headers)
                                              : client.Post(path, headers, req.body, "application/json");
            if (!answer) {
                res.status = 502;
                return;
            }
            std::string body = answer->body;
            // The exchange stands last, so the flag is used up by a reply that really carries a
            // message and not by an empty poll. Being atomic, it lets one of several concurrent
            // replies be cut. The shortened body gets its own matching length, so the HTTP reply
            // is complete and just its JSON is broken.
            if (req.path == "/v1/msg/poll" && body.find("\"message\"") != std::string::npos && !_cut.exchange(true))
                body = body.substr(0, body.size() / 2);
            res.status = answer->status;
            res.set_content(body, "application/json");
        };
        _server.Get(".*", forward);
        _server.Post(".*", forward);
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    ~CuttingProxy() {
        _server.stop();
        _thread.join();
    }
    int Port() const { return _port; }
    bool Cut() const { return _cut; }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::atomic<bool> _cut {false};
};

class HttpMessagingServerTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The settings live in the server's folder, apart from those of any other test's server.
        settingsFile = server.Folder() + "/game-settings.db";
        a = api.Login("device-a");
        b = api.Login("device-b");
        ASSERT_FALSE(a.Token.empty());
        api.MakeFriends(a, b);
    }
    void TearDown() override {
        // Requests go first, then the engine with its components, and the settings close once
        // nothing of B's game is left to use them. The player ids are static and are set back to
        // the offline ones for the next test.
        vb::WebClient::CancelAll();
        vb::Engine::Reset();
        vb::StoredSettings::Close();
        ClientPlayerInfo::SetPlayerIDsFromRemote(std::string(ClientPlayerInfo::cOfflineMasterPlayerID),
                                                 std::string(ClientPlayerInfo::cOfflineTitlePlayerID));
        EngineFixture::TearDown();
    }

    // B's game: its services, its stored settings, messaging started as the online chain starts it.
    void StartGameOfB(int port) {
        // Settings and player ids are in place before the services are created, so these start as
        // B. The port decides whether B talks to the server or to the proxy. A failed ASSERT in
        // here leaves this helper, not the test that called it.
        vb::StoredSettings::Open(settingsFile);
        ClientPlayerInfo::SetPlayerIDsFromRemote(b.MasterId, b.TitleId);
        auto* services = vb::GameObject::Create("Services");
        profile = services->AddComponent<ProfileService>();
        seen = services->AddComponent<SeenService>();
        messaging = services->AddComponent<MessagingService>();
        NotificationService::Create(nullptr);
        // The friend list is set by hand instead of being fetched, and before messaging connects,
        // so that A's channel is among those subscribed.
        profile->ClientPlayerFriends().SetFriends({{a.TitleId, {a.MasterId, a.TitleId, "Ada", FriendRecord::Status::Friend}}});
        // The message handler is there once these frames have run; the connection and the
        // subscription below need it.
        vb::Engine::StepFrames(2);
        ASSERT_NE(messaging->MessageHandler(), nullptr);
        ASSERT_TRUE(ConnectMessaging(vb::hosted::MessagingConnection {Url(port), b.MasterId, b.Token}));
        // Listens behind the message handler, so a text counts as received after the game's own
        // checks and not merely when it comes off the wire. A payload without msg is recorded as
        // an empty text.
        messaging->MessageHandler()->OnReceivedChatMessage.Subscribe([this](const vb::hosted::MessagingEvent& e) {
            received.push_back(SharedMessagingUtils::DecodeMessage(e.Payload.value("msg", "")));
        });
        // The cast relies on ConnectMessaging having made an HTTP client. Waiting for its poll
        // means that what a test says next meets a listening game.
        auto* client = static_cast<vb::hosted::HttpMessagingClient*>(messaging->Client());
        ASSERT_TRUE(Until([client] { return client->Polling(); }));
    }
    void StopGameOfB() {
        // Takes the same steps as TearDown but leaves the server and the settings file for the
        // next start. Until then profile, seen and messaging point at destroyed components.
        // Clearing the list makes later checks speak of the new run alone.
        vb::WebClient::CancelAll();
        vb::Engine::Reset();
        vb::StoredSettings::Close();
        received.clear();
    }
    static std::string Url(int port) { return "http://127.0.0.1:" + std::to_string(port); }
    std::string Channel() const { return velbrook::server::testing::FriendChannel(a, b); }

    // A's game publishes as the chat input does.
    int64_t Say(vb::hosted::MessagingClient& client, const std::string& text) {
        // -1 stands for no answer yet, 0 for an error from the server, and a larger value is the
        // message's time token. A refusal can thus be told from a timeout, which returns -1.
        int64_t token = -1;
        client.Publish(Channel(), {{"messagetype", "1"}, {"playerid", a.TitleId}, {"msg", SharedMessagingUtils::EncodeMessage(text)}},
                       nullptr, [&](const vb::hosted::MessagingStatus& s, int64_t t) { token = s.Error ? 0 : t; });
        Until([&] { return token >= 0; });
        return token;
    }
    template <class F> bool Until(F done, double seconds = 10.0) {
        // The limit is real time, and the condition is tested once more after it runs out. With a
        // condition that is never true this simply keeps the game running for that long, which the
        // tests use to let unwanted messages show up.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            vb::Engine::Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    // Must stay above api, which reads the port while the members are initialised in order.
    ServerProcess server {{"--poll-hold", "1"}};
    Api api {server.Port()};
    Player a, b;
    std::string settingsFile;
    ProfileService* profile = nullptr;
    SeenService* seen = nullptr;
    MessagingService* messaging = nullptr;
    std::vector<std::string> received;
};

TEST_F(HttpMessagingServerTest, FriendsMeetOnTheServerAndAnUnreadCountSurvivesARestart) {
    StartGameOfB(server.Port());
    EXPECT_EQ(messaging->Client()->SubscribedChannels().size(), 2u);
    vb::hosted::HttpMessagingClient ada({Url(server.Port()), a.MasterId, a.Token});
    ada.Subscribe({Channel()}, true);
    for (const char* text : {"one", "two", "three"}) ASSERT_GT(Say(ada, text), 0);
    ASSERT_TRUE(Until([&] { return received.size() >= 3; }));
    // Stopping at the third text would miss a late repeat, so the game runs on a little before the
    // lists are compared.
    Until([] { return false; }, 0.3);
    EXPECT_EQ(received, (std::vector<std::string> {"one", "two", "three"})) << "once each, in order";

    for (int i = 4; i <= 60; ++i) ASSERT_GT(Say(ada, std::to_string(i)), 0);
    bool loaded = false;
    messaging->FindChannel(Channel())->GetHistoryFromServer([&] { loaded = true; }, nullptr);
    ASSERT_TRUE(Until([&] { return loaded; }));
    const auto& history = messaging->FindChannel(Channel())->History();
    // Sixty texts were sent and the history holds the latest 50, so its oldest is 60 - 50 + 1 =
    // 11.
    ASSERT_EQ(history.size(), 50u);
    EXPECT_EQ(SharedMessagingUtils::DecodeMessage(history.front().Entry["msg"].get<std::string>()), "11");
    EXPECT_EQ(SharedMessagingUtils::DecodeMessage(history.back().Entry["msg"].get<std::string>()), "60");
    // The friend chat's list shows those 50, oldest first.
    auto* ui = vb::GameObject::Create("UI");
    ui->AddComponent<vb::RectTransform>();
    ui->AddComponent<vb::Canvas>();
    vb::GameObject* screen = vb::SceneFile::InstantiatePrefab("FriendChatScreen", ui->transform());
    ASSERT_NE(screen, nullptr);
    ChatScroller* scroller = screen->GetComponent<FriendChatViewModel>()->Scroller();
    // The scroller is driven directly, without opening the screen through the game's own
    // navigation. Its rows fill over later frames, hence the wait.
    scroller->Init();
    scroller->Show(Channel());
    ASSERT_TRUE(Until([&] { return scroller->Rows().size() == 50u; }));
    EXPECT_EQ(scroller->Rows().front()->Message, "11");
    EXPECT_EQ(scroller->Rows().back()->Message, "60");

    // B looks at the chat, goes away; A writes twice; B comes back.
    Until([&] { return received.size() >= 60; });
    // Last-seen times are whole seconds: look once the second of the last message has passed.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    seen->SeenFriendChat(Channel());
    StopGameOfB();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the last-seen is whole seconds
    ASSERT_GT(Say(ada, "while you were away"), 0);
    ASSERT_GT(Say(ada, "hello?"), 0);
    StartGameOfB(server.Port());
    seen->CalculateChatUnreadCounts();
    ASSERT_TRUE(Until([&] { return seen->UnreadFriendChatMessages() > 0; }));
    // Just the two texts written while B was away. A last-seen time that came back too early would
    // count some of the first 60 as well.
    EXPECT_EQ(seen->UnreadFriendChatMessages(), 2);

    // Friends no more: nothing more arrives.
    EXPECT_EQ(Api::Code(api.Function(a, "RemoveFriend", {{"friendPlayFabId", b.MasterId}})), 0);
    // A removed the friendship on the server, so B's list is emptied by hand to match before the
    // channels are rebuilt from it.
    profile->ClientPlayerFriends().SetFriends({});
    messaging->RefreshChannels();
    EXPECT_EQ(messaging->FindChannel(Channel()), nullptr);
    // Exactly 0: the server has to answer with an error, and a request that merely timed out would
    // give -1.
    EXPECT_EQ(Say(ada, "gone"), 0) << "the server refuses it";
    Until([] { return false; }, 1.5);
    // The list was cleared when B's game stopped. The two texts from B's absence were counted as
    // unread but did not arrive as live messages.
    EXPECT_TRUE(received.empty());
}

TEST_F(HttpMessagingServerTest, APollCutMidReplyLosesAndDoublesNothing) {
    // B alone goes through the proxy. A publishes straight to the server, so the cut cannot touch
    // what is sent.
    CuttingProxy proxy(server.Port());
    StartGameOfB(proxy.Port());
    vb::hosted::HttpMessagingClient ada({Url(server.Port()), a.MasterId, a.Token});
    for (const char* text : {"a", "b", "c"}) ASSERT_GT(Say(ada, text), 0);
    // Allows more than the usual 10 s, since B has to notice the broken reply and wait before
    // polling again.
    ASSERT_TRUE(Until([&] { return received.size() >= 3; }, 15.0));
    Until([] { return false; }, 0.5);
    // Without this the comparison below could pass on a run in which no reply was cut.
    EXPECT_TRUE(proxy.Cut());
    EXPECT_EQ(received, (std::vector<std::string> {"a", "b", "c"}));
}

TEST_F(HttpMessagingServerTest, ARefusedSessionIsLoggedAndNotPolledAgainInALoop) {
    vb::LogCapture log;
    vb::hosted::HttpMessagingClient stranger({Url(server.Port()), b.MasterId, std::string(64, '0')});
    stranger.Subscribe({"player-" + b.MasterId}, true);
    // Subscribing is refused too, so force a poll the way a stale session would meet it.
    vb::hosted::HttpMessagingClient stale({Url(server.Port()), b.MasterId, b.Token});
    stale.Subscribe({"player-" + b.MasterId}, true);
    ASSERT_TRUE(Until([&] { return stale.Polling(); }));
    // The account goes while its client is already polling, so a session that was good at the
    // start is refused midway.
    EXPECT_EQ(Api::Code(api.Function(b, "DeleteAccount", {{"friendPlayFabId", b.MasterId}})), 0);
    ASSERT_TRUE(Until([&] { return stale.PollingStopped(); }, 5.0));
    // Keeps the engine running after polling has stopped, so that a client that went on polling
    // would leave more refusals in the server's log.
    Until([] { return false; }, 2.0);
    EXPECT_TRUE(log.Contains("polling stops", vb::LogLevel::Error));
    std::string serverLog = server.Log();
    size_t refused = 0;
    // Each search starts one character past the last hit, which counts every refused poll in the
    // log. The log covers both clients, so the limit of one holds for them together.
    for (size_t at = serverLog.find("GET /v1/msg/poll 401"); at != std::string::npos; at = serverLog.find("GET /v1/msg/poll 401", at + 1))
        ++refused;
    EXPECT_LE(refused, 1u);
    EXPECT_FALSE(stranger.Polling());
}

}  // namespace
}  // namespace Pellow::test
