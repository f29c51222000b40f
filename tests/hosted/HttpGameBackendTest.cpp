/*
 * Exercises the HTTP backend over real sockets, first against a real server and then against
 * listeners that answer wrongly, reset or are gone. A test builds a backend on a server's URL,
 * logs in with a device id and checks both what the callbacks got and what stayed behind in the
 * session. Answers come in later, so the fixture's two helpers turn a callback request into a wait
 * by pumping until one of its callbacks has run. The state shared between tests is WebClient's
 * default headers, which carry the login's token for one origin, so the teardown has to empty
 * them.
 */
#include "hosted/HttpGameBackend.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/web/WebClient.h"
#include "tests/support/BackendServer.h"

namespace vb::hosted {
namespace {

using vb::test::BackendServer;
using vb::test::PumpUntil;

class HttpGameBackendTest : public ::testing::Test {
protected:
    // Unfinished requests get up to five seconds and their answers are delivered before the
    // headers go. Clearing comes last so that a header set by a login answer delivered here can't
    // reach the next test.
    void TearDown() override {
        WebClient::WaitAll(5.0f);
        WebClient::DeliverFinished();
        WebClient::ClearDefaultHeaders();
    }

    // Logs the backend in with the device id; the result, or the error.
    static std::optional<LoginResult> Login(HttpGameBackend& backend, const std::string& device, BackendError* error = nullptr) {
        // Both callbacks set the flag, so the pump ends on either outcome. The result stays empty
        // on failure, and the error is copied out only when the caller passed a place for it.
        std::optional<LoginResult> result;
        bool done = false;
        backend.LoginWithDevice(
            device, true,
            [&](const LoginResult& r) {
                result = r;
                done = true;
            },
            [&](const BackendError& e) {
                if (error) *error = e;
                done = true;
            });
        // This has to be EXPECT: GoogleTest's ASSERT macros return without a value, so they don't
        // compile in a function that returns one. The same holds in Await.
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return result;
    }

    // Runs one request and waits for its answer: the error, or nothing on success.
    static std::optional<BackendError> Await(const std::function<void(std::function<void()>, GameBackend::OnError)>& call) {
        // The sense is the reverse of Login: an empty optional is success, so
        // EXPECT_FALSE(Await(...)) reads as "this request worked". A wait that runs out is also
        // empty, but the expectation on the pump then fails the test.
        std::optional<BackendError> error;
        bool done = false;
        // The success callback takes no arguments. Callers whose request yields data wrap it in a
        // lambda that stores the data first and calls it last.
        call([&] { done = true; },
             [&](const BackendError& e) {
                 error = e;
                 done = true;
             });
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return error;
    }
};

TEST_F(HttpGameBackendTest, AddressesArePlainHttpOnlyToThisMachine) {
    struct Case {
        std::string url;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"https://backend.example.com", true}, {"https://backend.example.com:8443/", true},
        {"http://127.0.0.1:4000", true},        {"http://localhost:4000", true},
        {"http://[::1]:4000", true},            {"http://backend.example.com", false},
        {"http://127.0.0.1.example.com", false}, {"http://10.0.0.1:80", false},
        {"ftp://127.0.0.1", false},             {"https://host/path", false},
        {"https://user@host", false},           {"file:///etc/passwd", false},
        {"", false},                            {"https://", false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(HttpGameBackend::AcceptableAddress(c.url, &why), c.ok) << c.url;
        if (!c.ok) {
            // A refusal must also say why, through the second argument.
            EXPECT_FALSE(why.empty()) << c.url;
        }
    }
}

TEST_F(HttpGameBackendTest, ADeviceMakesAnAccountComesBackToItAndKeepsItsDataAcrossARestart) {
    std::string folder;
    std::string master;
    {
        BackendServer server;
        // The path is carried out of this block because the second server is started on the same
        // folder, which is how the restart finds the earlier data.
        folder = server.KeepFolder();
        HttpGameBackend backend(server.Url());
        EXPECT_FALSE(backend.Session());
        auto first = Login(backend, "0123456789abcdef0123456789abcdef");
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->NewlyCreated);
        master = first->PlayFabId;
        EXPECT_EQ(master.size(), 16u);
        ASSERT_TRUE(backend.Session());
        EXPECT_EQ(backend.Session()->baseUrl, server.Url());
        EXPECT_EQ(backend.Session()->masterPlayerId, master);
        EXPECT_EQ(backend.Session()->sessionToken.size(), 64u);
        EXPECT_EQ(first->InfoResultPayload["AccountInfo"]["PlayFabId"], master);
        // The token goes to the server's origin only.
        EXPECT_EQ(WebClient::DefaultHeaders(server.Url() + "/v1/x").size(), 1u);
        EXPECT_TRUE(WebClient::DefaultHeaders("http://127.0.0.2:" + server.Url().substr(17)).empty());

        EXPECT_FALSE(Await([&](auto ok, auto fail) {
            backend.SetObject(first->EntityId, "title_player_account", {"data", R"({"Level":7})"}, ok, fail);
        }));
        std::string result;
        EXPECT_FALSE(Await([&](auto ok, auto fail) {
            // The success callback is captured by value because it is a parameter of the enclosing
            // lambda, which has returned by the time the answer comes. The result string lives in
            // the test body, so a reference to it is enough.
            backend.ExecuteFunction(first->EntityId, "UpdateDisplayName", R"({"newDisplayName":"Kept"})",
                                    [&, ok](const GameBackend::FunctionResult& r) {
                                        result = r.Result;
                                        ok();
                                    },
                                    fail);
        }));
        // An answered call shows only that the request went through; whether the function itself
        // succeeded is in the text it returned.
        EXPECT_NE(result.find("\"success\":true"), std::string::npos) << result;
        // The stop comes before the block ends, so the first server has let go of the folder when
        // the second one opens it.
        EXPECT_EQ(server.Stop(), 0);
    }
    BackendServer server({}, folder);
    server.OwnFolder();
    HttpGameBackend backend(server.Url());
    auto again = Login(backend, "0123456789abcdef0123456789abcdef");
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->NewlyCreated);
    // The backend object is new and was given only the URL and the device id, so the matching id
    // must come from what the server kept.
    EXPECT_EQ(again->PlayFabId, master);
    EntityProfile profile;
    EXPECT_FALSE(Await([&](auto ok, auto fail) {
        backend.GetEntityProfile(again->EntityId, "title_player_account",
                                 [&, ok](const EntityProfile& p) {
                                     profile = p;
                                     ok();
                                 },
                                 fail);
    }));
    ASSERT_TRUE(profile.Objects);
    EXPECT_EQ(profile.Objects->at("data").EscapedDataObject, R"({"Level":7})");
    // The test wrote only the "data" object. The name set through UpdateDisplayName turns up in a
    // separate "readonly" object.
    EXPECT_NE(profile.Objects->at("readonly").EscapedDataObject.find("Kept"), std::string::npos);

    // Another device is another account.
    HttpGameBackend other(server.Url());
    auto second = Login(other, "fedcba9876543210fedcba9876543210");
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->NewlyCreated);
    EXPECT_NE(second->PlayFabId, master);
}

TEST_F(HttpGameBackendTest, LoggedOutNothingIsSentAndAnEndedSessionLogsOut) {
    BackendServer server({"--session-lifetime", "1"});
    HttpGameBackend backend(server.Url());
    auto refused = Await([&](auto ok, auto fail) { backend.GetUserInventory([ok](const auto&) { ok(); }, fail); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Error, BackendErrorCode::NotLoggedIn);
    // The refusal is made on this side: the server's log shows no trace of the request.
    EXPECT_EQ(server.Log().find("inventory"), std::string::npos);

    ASSERT_TRUE(Login(backend, "expiring-device-0000000000000000"));
    // The sleep of 2.1 seconds is more than twice the lifetime the server was given, so the
    // session has surely ended by the next call.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    auto ended = Await([&](auto ok, auto fail) { backend.GetUserInventory([ok](const auto&) { ok(); }, fail); });
    ASSERT_TRUE(ended);
    // The code tells the two refusals apart: NotLoggedIn came without a request, NotAuthenticated
    // comes from asking with an ended session. The second also drops the session and its header,
    // as the checks below show.
    EXPECT_EQ(ended->Error, BackendErrorCode::NotAuthenticated);
    EXPECT_FALSE(backend.IsLoggedIn());
    EXPECT_FALSE(backend.Session());
    EXPECT_TRUE(WebClient::DefaultHeaders(server.Url()).empty());
}

TEST_F(HttpGameBackendTest, TitleDataAndTwoTitleFilesComeFromTheServer) {
    BackendServer server;
    const std::string content = server.Folder() + "/content";
    BackendServer::Write(content + "/levels_1.json", R"({"levels": 3})");
    BackendServer::Write(content + "/skins_2.json", "skins");
    BackendServer::Write(server.Folder() + "/title.json", R"({"Version": 1})");
    // The first server serves only to provide a folder to fill; the one under test is started on
    // it with the content options. Being declared first, it is also destroyed last, after the
    // running server.
    server.Stop();
    BackendServer running({"--content", content, "--title-data", server.Folder() + "/title.json"}, server.Folder());
    HttpGameBackend backend(running.Url());
    ASSERT_TRUE(Login(backend, "title-files-device-00000000000000"));
    std::map<std::string, std::string> titleData;
    EXPECT_FALSE(Await([&](auto ok, auto fail) {
        backend.GetTitleData(
            [&, ok](const auto& data) {
                titleData = data;
                ok();
            },
            fail);
    }));
    // The whole text of the title file arrives as the value of one key. Indexing a missing key
    // gives an empty string, so an absent entry fails the comparison instead of throwing.
    EXPECT_EQ(titleData["development"], R"({"Version": 1})");
    for (auto [key, body] : std::vector<std::pair<std::string, std::string>>{{"levels_1.json", R"({"levels": 3})"},
                                                                               {"skins_2.json", "skins"}}) {
        std::string url;
        EXPECT_FALSE(Await([&](auto ok, auto fail) {
            backend.GetContentDownloadUrl(key, [&, ok](const std::string& u) { url = u, ok(); }, fail);
        }));
        // Only the origin is compared, since the path is the server's own choice. The download
        // below proves that the URL works.
        EXPECT_EQ(WebClient::Origin(url), WebClient::Origin(running.Url()));
        std::optional<WebResult> got;
        WebClient::Send(WebRequest{"GET", url}, [&](const WebResult& r) { got = r; });
        ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->body, body);
    }
    auto missing = Await([&](auto ok, auto fail) { backend.GetContentDownloadUrl("none_1.json", [ok](auto) { ok(); }, fail); });
    ASSERT_TRUE(missing);
    // A key with no file behind it is refused when the URL is asked for, so no dead URL is handed
    // out.
    EXPECT_EQ(missing->Error, BackendErrorCode::AccountNotFound);
}

// A listener that answers every connection with what the case asks, or resets it.
class BadServer {
public:
    // The port is bound before the thread starts, so Url is right once the constructor ends.
    // Waiting until the server runs keeps a quick destructor from calling stop before listening
    // has begun.
    BadServer() {
        _server.Post("/v1/login", [this](const httplib::Request&, httplib::Response& res) { Answer(res); });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BadServer() {
        // The stop must come before the join, because the thread sits in listen_after_bind until
        // then.
        _server.stop();
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    // Atomic because the test thread sets it while the server's threads read it.
    std::atomic<int> mode{0};

private:
    void Answer(httplib::Response& res) {
        const std::string login =
            R"({"playFabId":"AAAAAAAAAAAAAAAA","newlyCreated":true,"entity":{"id":"BBBBBBBBBBBBBBBB","type":"title_player_account"},"sessionToken":")" +
            std::string(64, 'a') + "\"}";
        switch (mode.load()) {
        case 0:  // cut: promises more than it sends
            // The declared length is 100 bytes more than the reply. The first call, at offset 0,
            // writes half of it and returns true; the next returns false, which ends the
            // connection early. The text is captured by value because the provider runs after
            // Answer has returned.
            res.set_content_provider(login.size() + 100, "application/json", [login](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset == 0) sink.write(login.data(), login.size() / 2);
                return offset == 0;
            });
            break;
        case 1: res.set_content("velbrook", "text/plain"); break;
        case 2:
            res.status = 500;
            res.set_content("<html><body>Internal Server Error</body></html>", "text/html");
            break;
        // Ten mebibytes of blanks come before a valid reply. JSON allows leading blanks, so it is
        // the size that must make this one fail.
        case 3: res.set_content(std::string(10u << 20, ' ') + login, "application/json"); break;
        // Valid JSON, but an array where the login reply is an object.
        case 4: res.set_content(R"([1, 2])", "application/json"); break;
        default: res.set_content(login, "application/json"); break;
        }
    }
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

TEST_F(HttpGameBackendTest, BadRepliesFailAsConnectionErrorsAndStoreNothing) {
    BadServer bad;
    for (int mode : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        bad.mode = mode;
        HttpGameBackend backend(bad.Url());
        BackendError error;
        EXPECT_FALSE(Login(backend, "bad-reply-device", &error));
        // Modes 1 to 4 are complete HTTP answers, one with status 500, yet they count as
        // connection errors just like the cut one.
        EXPECT_EQ(error.Error, BackendErrorCode::ConnectionError) << error.ErrorMessage;
        EXPECT_FALSE(backend.IsLoggedIn());
        EXPECT_TRUE(WebClient::DefaultHeaders(bad.Url()).empty());
    }
    // The same server with a whole reply logs in: the cases above failed for what they sent.
    bad.mode = 9;
    HttpGameBackend backend(bad.Url());
    EXPECT_TRUE(Login(backend, "bad-reply-device"));
    EXPECT_TRUE(backend.IsLoggedIn());
}

TEST_F(HttpGameBackendTest, AResetAndAClosedPortAreConnectionErrors) {
    // A listener that resets every connection it accepts.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at zero, so the system picks a free one and getsockname reads it back for
    // the URL.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    // Listening starts before the thread does, so a connection made before accept is reached waits
    // in the queue and isn't refused.
    listen(listener, 4);
    std::thread resetter([listener] {
        int c = accept(listener, nullptr, nullptr);
        if (c < 0) return;
        // Lingering switched on with a time of zero makes close send a reset instead of an orderly
        // end.
        linger hard{1, 0};
        setsockopt(c, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        // Reading first puts the reset after the request has begun to arrive, not during the
        // connect.
        char buffer[256];
        (void)recv(c, buffer, sizeof buffer, 0);
        close(c);
    });
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    {
        HttpGameBackend backend(url);
        BackendError error;
        EXPECT_FALSE(Login(backend, "reset-device", &error));
        EXPECT_EQ(error.Error, BackendErrorCode::ConnectionError);
    }
    // The thread handles one connection and ends, so the join returns after the login above. Only
    // then is the listener closed, which leaves the same port with nobody on it.
    resetter.join();
    close(listener);
    HttpGameBackend closed(url);  // nothing listens there now
    BackendError error;
    EXPECT_FALSE(Login(closed, "closed-device", &error));
    EXPECT_EQ(error.Error, BackendErrorCode::ConnectionError);
}

}  // namespace
}  // namespace vb::hosted
