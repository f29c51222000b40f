/*
 * Runs the web client against real HTTP servers inside the test process, each on its own thread
 * and port, and checks what comes back to the caller and what goes over the wire. A test adds its
 * handlers, sends requests, then calls WaitAll before it reads anything the handlers or callbacks
 * wrote. Handlers run on server threads and callbacks on the main thread, so that wait is what
 * makes the captured locals ready to compare.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/web/WebClient.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

// A server on 127.0.0.1 at a free port, stopped with the test.
class LocalServer {
public:
    // The port is bound before the thread starts, so Url is right as soon as the constructor
    // returns. The wait for a running server matters for the destructor as well: a stop that came
    // before listening began could leave the join waiting.
    LocalServer() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        // Stopping makes the listen call return, which ends the thread; only then can the join
        // finish. A thread still joinable at its destruction would terminate the program.
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    int port = 0;
    std::thread thread;
};

class WebClientTest : public EngineFixture {
protected:
    void TearDown() override {
        // Default headers belong to the client and not to a test, so they would go out with the
        // next test's requests if left. Requests still running are given up to five seconds to
        // finish first.
        WebClient::WaitAll(5.0f);
        WebClient::ClearDefaultHeaders();
        EngineFixture::TearDown();
    }
    // Steps frames until the request reported (the client delivers on the main thread).
    void StepUntil(const bool& flag) {
        for (int i = 0; i < 500 && !flag; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Engine::Step();
        }
    }
};

TEST_F(WebClientTest, EachOutcomeIsReportedOnceOnTheMainThread) {
    LocalServer local;
    local.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    local.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
    });
    int freePort = 0;
    {
        LocalServer closed;  // bound, then stopped: nothing listens there any more
        freePort = closed.port;
    }
    // A 404 is an error that still carries its status and body, while a refused connection has
    // neither: status 0 and an empty body.
    struct Case {
        std::string url;
        WebErrorKind error;
        long status;
        std::string body;
    } cases[] = {
        {local.Url("/ok"), WebErrorKind::None, 200, "hello"},
        {local.Url("/missing"), WebErrorKind::Http, 404, "no such page"},
        {"http://127.0.0.1:" + std::to_string(freePort) + "/", WebErrorKind::Network, 0, ""},
    };
    const std::thread::id mainThread = std::this_thread::get_id();
    for (const Case& c : cases) {
        int thens = 0, catches = 0, finallies = 0;
        bool onMain = true;
        WebResult seen;
        WebRequest request;
        request.url = c.url;
        auto promise = WebClient::Send(request);
        // Attaching handlers after Send loses nothing, since a result is held back until the main
        // thread delivers it, however fast the server answers.
        promise->Then([&](const WebResult& r) {
                    ++thens;
                    seen = r;
                    onMain = onMain && std::this_thread::get_id() == mainThread;
                })
            .Catch([&](const WebResult& r) {
                ++catches;
                seen = r;
                onMain = onMain && std::this_thread::get_id() == mainThread;
            })
            .Finally([&] { ++finallies; });
        EXPECT_EQ(thens + catches, 0) << "nothing is reported before a frame delivers it";
        ASSERT_TRUE(WebClient::WaitAll(5.0f)) << c.url;
        // The extra frames give a repeated report the chance to show itself; the counts below must
        // still be exactly one.
        Engine::StepFrames(3);
        // A result goes to Then or to Catch, not both, and Finally runs in either case.
        EXPECT_EQ(thens, c.error == WebErrorKind::None ? 1 : 0) << c.url;
        EXPECT_EQ(catches, c.error == WebErrorKind::None ? 0 : 1) << c.url;
        EXPECT_EQ(finallies, 1);
        EXPECT_TRUE(onMain);
        EXPECT_EQ(seen.error, c.error) << c.url;
        EXPECT_EQ(seen.status, c.status) << c.url;
        EXPECT_EQ(seen.body, c.body) << c.url;
        if (c.error != WebErrorKind::None) {
            EXPECT_FALSE(seen.message.empty());
        }
    }
}

TEST_F(WebClientTest, DefaultHeadersReachTheirOriginAlone) {
    LocalServer backend, other;
    std::string backendSaw, otherSaw, request;
    backend.server.Get("/", [&](const httplib::Request& req, httplib::Response& res) {
        backendSaw = req.get_header_value("x-device-id");
        request = req.get_header_value("x-request");
        res.set_content("{}", "application/json");
    });
    other.server.Get("/", [&](const httplib::Request& req, httplib::Response& res) {
        // The marker tells a request without the header apart from a handler that never ran, which
        // would leave the string empty.
        otherSaw = req.has_header("x-device-id") ? req.get_header_value("x-device-id") : "(none)";
        res.set_content("{}", "application/json");
    });
    WebClient::SetDefaultHeader(backend.Url("/v1/"), "x-device-id", "first");
    // The path plays no part in the origin and the header name ignores case, so this replaces
    // "first" instead of adding a second header. That is why one header is counted at the end.
    WebClient::SetDefaultHeader(backend.Url("/elsewhere"), "X-Device-Id", "device-42");  // same origin, same name
    WebRequest toBackend;
    toBackend.url = backend.Url("/?a=1");
    toBackend.headers = {{"x-request", "given"}};
    WebClient::Send(toBackend);
    WebRequest toOther;
    toOther.url = other.Url("/");
    WebClient::Send(toOther);
    ASSERT_TRUE(WebClient::WaitAll(5.0f));
    EXPECT_EQ(backendSaw, "device-42");
    EXPECT_EQ(request, "given");
    EXPECT_EQ(otherSaw, "(none)") << "another port is another origin";
    EXPECT_EQ(WebClient::DefaultHeaders(backend.Url("/")).size(), 1u);
}

TEST_F(WebClientTest, QueryAndBodyAreSentButNeverLogged) {
    LocalServer local;
    std::string method, body, query;
    local.server.Patch("/items", [&](const httplib::Request& req, httplib::Response& res) {
        method = req.method;
        body = req.body;
        query = req.get_param_value("token");
        res.set_content("done", "text/plain");
    });
    LogCapture log;
    WebRequest request;
    request.method = "PATCH";
    request.url = local.Url("/items");
    // The space and the ampersand make escaping necessary: sent raw, the value would end before
    // the ampersand and "more" would become a parameter of its own. The server decodes it, so the
    // handler must see the original text.
    request.query = {{"token", "s3cr3t value&more"}};
    request.headers = {{"Authorization", "HMAC key signature"}};
    request.body = R"({"secret":"body"})";
    WebClient::Send(request);
    ASSERT_TRUE(WebClient::WaitAll(5.0f));
    EXPECT_EQ(method, "PATCH");
    EXPECT_EQ(body, request.body);
    EXPECT_EQ(query, "s3cr3t value&more");
    // Each search word stands for one private part of the request: the query value, the
    // Authorization header and the body. The method and the address without its query may be
    // logged, and the last check requires it.
    for (const LogEntry& e : log.Entries()) {
        EXPECT_EQ(e.text.find("s3cr3t"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("signature"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("body"), std::string::npos) << e.text;
    }
    EXPECT_TRUE(log.Contains("PATCH " + local.Url("/items")));
}

TEST_F(WebClientTest, RedirectsAreNotFollowedAndSlowServersTimeOut) {
    LocalServer local;
    // This server has no handler for /ok, so a client that followed the redirect would end with a
    // 404 instead of the 302. The redirect itself counts as a success, and the caller decides what
    // to do with it.
    local.server.Get("/moved", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(local.Url("/ok")); });
    local.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        // The reply takes 1.5 seconds against a time-out of 0.3, so the client gives up well
        // before it comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content("late", "text/plain");
    });
    WebResult moved, slow;
    WebRequest a;
    a.url = local.Url("/moved");
    WebClient::Send(a, [&](const WebResult& r) { moved = r; });
    WebRequest b;
    b.url = local.Url("/slow");
    b.timeoutSeconds = 0.3f;
    WebClient::Send(b, [&](const WebResult& r) { slow = r; });
    ASSERT_TRUE(WebClient::WaitAll(5.0f));
    // No frame is stepped here, so WaitAll has to deliver the callbacks itself as well as wait for
    // the transfers.
    EXPECT_EQ(moved.status, 302);
    EXPECT_TRUE(moved.ok());
    EXPECT_EQ(slow.error, WebErrorKind::Network);
    // Leaving out the first letter matches both "Timeout" and "timeout".
    EXPECT_NE(slow.message.find("imeout"), std::string::npos) << slow.message;
}

// An origin has a lower-case host and an explicit port, 443 for https and 80 for http when none is
// given. User name, password, path and query are dropped, and IPv6 brackets stay. Other schemes
// and text that is no URL give an empty origin.
TEST_F(WebClientTest, OriginsCompareSchemeHostAndPort) {
    struct Case {
        const char* url;
        const char* origin;
    } cases[] = {
        {"https://Example.com/a?b", "https://example.com:443"},
        {"http://example.com", "http://example.com:80"},
        {"http://user:pw@example.com:8080/x", "http://example.com:8080"},
        {"http://[::1]:9000/", "http://[::1]:9000"},
        {"ftp://example.com/", ""},
        {"not a url", ""},
    };
    for (auto& c : cases) EXPECT_EQ(WebClient::Origin(c.url), c.origin) << c.url;
    // Escaping works on UTF-8 bytes, so the accented letter becomes two codes, C3 and A9. A space
    // becomes %20, not a plus sign.
    EXPECT_EQ(WebClient::Escape("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
}

TEST_F(WebClientTest, AResetEngineHearsNothingOfEarlierRequests) {
    LocalServer local;
    local.server.Get("/", [](const httplib::Request&, httplib::Response& res) {
        // The delay keeps the request in flight when the engine is reset.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        res.set_content("x", "text/plain");
    });
    bool called = false;
    WebRequest r;
    r.url = local.Url("/");
    WebClient::Send(r, [&](const WebResult&) { called = true; });
    Engine::Reset();
    ASSERT_TRUE(WebClient::WaitAll(5.0f));
    // These frames would deliver a leftover result if the reset had kept one.
    Engine::StepFrames(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(WebClient::pending(), 0);
}

}  // namespace
}  // namespace vb::test
