#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/web/WebClient.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

// A server on 127.0.0.1 at a free port; a handler told to hang holds its reply until the test ends.
class LocalServer {
public:
    LocalServer() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        changed.notify_all();
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    void Hang() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return released; });
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
};

class WebClientLimitsTest : public EngineFixture {
protected:
    WebResult Fetch(const WebRequest& request) {
        WebResult seen;
        bool done = false;
        WebClient::Send(request, [&](const WebResult& r) {
            seen = r;
            done = true;
        });
        for (int i = 0; i < 2000 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Engine::Step();
        }
        EXPECT_TRUE(done);
        return seen;
    }
};

// A reply over the request's limit fails as it arrives, whether or not the server says its length
// first, and nothing of it is kept; one at the limit is whole.
TEST_F(WebClientLimitsTest, AReplyOverItsLimitIsRefusedWhileItArrives) {
    LocalServer local;
    const size_t limit = 256 * 1024;
    local.server.Get("/sized", [&](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.get_param_value("n")), 'x'), "text/plain");
    });
    local.server.Get("/streamed", [&](const httplib::Request&, httplib::Response& res) {
        // No length given: the client only learns the size as the chunks come.
        res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= 50u * 1024 * 1024) {
                sink.done();
                return true;
            }
            std::string chunk(64 * 1024, 'y');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    struct Case {
        std::string path;
        bool ok;
    } cases[] = {{"/sized?n=" + std::to_string(limit), true},
                 {"/sized?n=" + std::to_string(limit + 1), false},
                 {"/sized?n=" + std::to_string(200u * 1024 * 1024 / 64), false},
                 {"/streamed", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WebRequest request;
        request.url = local.Url(c.path);
        request.maxBodyBytes = limit;
        WebResult r = Fetch(request);
        EXPECT_EQ(r.ok(), c.ok) << r.message;
        if (c.ok) {
            EXPECT_EQ(r.body.size(), limit);
        } else {
            EXPECT_EQ(r.error, WebErrorKind::Network);
            EXPECT_NE(r.message.find("larger than its limit of 262144 bytes"), std::string::npos) << r.message;
            EXPECT_TRUE(r.body.empty());
        }
    }
    WebRequest plain;
    EXPECT_EQ(plain.maxBodyBytes, WebRequest::kDefaultMaxBodyBytes) << "a caller that names none gets a small limit";
}

// A server that never answers does not hold the engine's reset (the program's exit) for its time-out:
// requests in flight are cancelled and never reported.
TEST_F(WebClientLimitsTest, ResetCancelsRequestsInFlight) {
    LocalServer local;
    local.server.Get("/silent", [&](const httplib::Request&, httplib::Response&) { local.Hang(); });
    int reported = 0;
    for (int i = 0; i < 3; ++i) {
        WebRequest request;
        request.url = local.Url("/silent");
        request.timeoutSeconds = 60;
        WebClient::Send(request, [&](const WebResult&) { ++reported; });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Engine::Step();
    ASSERT_EQ(WebClient::pending(), 3);
    auto start = std::chrono::steady_clock::now();
    Engine::Reset();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0) << "the reset waited for the server";
    EXPECT_EQ(WebClient::pending(), 0);
    Engine::Step();
    EXPECT_EQ(reported, 0) << "nobody is left to take the answers";
}

// Cancelling without a reset reports each request once, as a failure.
TEST_F(WebClientLimitsTest, CancelAllFailsEachRequestOnce) {
    LocalServer local;
    local.server.Get("/silent", [&](const httplib::Request&, httplib::Response&) { local.Hang(); });
    int failures = 0;
    std::string message;
    WebRequest request;
    request.url = local.Url("/silent");
    WebClient::Send(request, [&](const WebResult& r) {
        if (!r.ok()) ++failures;
        message = r.message;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    WebClient::CancelAll();
    Engine::Step();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(message, "cancelled");
}

// A caller may narrow the schemes a request may use, never widen them past http and https.
TEST_F(WebClientLimitsTest, ARequestSpeaksOnlyTheSchemesItAllows) {
    LocalServer local;
    local.server.Get("/a", [](const httplib::Request&, httplib::Response& res) { res.set_content("a", "text/plain"); });
    struct Case {
        std::string url, protocols;
        bool reached;
    };
    const std::vector<Case> cases = {
        {local.Url("/a"), "http", true},
        {local.Url("/a"), "https", false},
        {local.Url("/a"), "http,https", true},
        {"file:///etc/hostname", "file", false},  // not widened to files
        {"file:///etc/hostname", "http,https,file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + " " + c.protocols);
        WebRequest request;
        request.url = c.url;
        request.protocols = c.protocols;
        WebResult result = Fetch(request);
        EXPECT_EQ(result.ok(), c.reached) << result.message;
        if (c.reached) EXPECT_EQ(result.body, "a");
        else EXPECT_TRUE(result.body.empty());
    }
}

}  // namespace
}  // namespace vb::test
