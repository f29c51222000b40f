/*
 * Runs the HTTP messaging client against a local server that spoils six polls before it answers
 * one. The test steps the engine by hand and notes the engine time at which each failure is logged
 * and at which each poll reaches the server. The gaps between the two are the client's retry
 * waits, which must grow from 1 to 30 seconds. The server also records the cursor sent with each
 * poll, which shows that a spoiled reply neither moves the client on nor delivers anything. Server
 * handlers run on httplib's threads, so what they share with the test is atomic or behind a mutex.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/web/WebClient.h"
#include "hosted/HttpMessagingClient.h"
#include "tests/support/EngineFixture.h"

namespace vb::hosted {
namespace {

// A messaging server on 127.0.0.1 whose polls fail in the ways a bad network or a proxy fails them
// (an HTML page, a cut reply, a connection dropped mid-body, a busy answer) before one answers.
class FlakyMessagingServer {
public:
    FlakyMessagingServer() {
        _server.Post("/v1/msg/subscribe", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"cursor": 7})", "application/json");
        });
        _server.Get("/v1/msg/poll", [this](const httplib::Request& req, httplib::Response& res) {
            int n = 0;
            {
                // The number of cursors recorded so far is this poll's index, so the lock covers
                // both the count and the push. _polls is raised after that: a test that sees
                // Polls() at 8 can already read cursors[7].
                std::lock_guard<std::mutex> lock(_mutex);
                n = static_cast<int>(_cursors.size());
                _cursors.push_back(req.get_param_value("cursor"));
            }
            _polls = n + 1;
            switch (n) {
            case 0:
            case 4: res.set_content("<html><body>Gateway busy</body></html>", "text/html"); return;
            // Arrives whole with status 200, but its JSON ends inside a key. It names cursor 9, so
            // a client that took the cursor from a broken reply would show it in its next poll.
            case 1: res.set_content(R"({"cursor": 9, "events": [{"channel": "friend-A-B", "timet)", "application/json"); return;
            case 2:
                // The connection drops after half the promised body.
                res.set_content_provider(64, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                    // 64 bytes are promised and 25 written, the exact length of the literal.
                    // Returning false makes httplib close the connection with the body unfinished.
                    sink.write(R"({"cursor": 9, "events": [)", 25);
                    return false;
                });
                return;
            case 3:
            case 5: res.status = 503; return;
            case 6:
                res.set_content(R"({"cursor": 9, "events": [{"channel": "friend-A-B", "timetoken": 17000000000000001,
                    "type": "message", "publisher": "A", "message": {"messagetype": "1", "playerid": "TA", "msg": "aGk="}}]})",
                                "application/json");
                return;
            default:
                // Held, as the server holds an empty poll, until the test ends.
                for (int i = 0; i < 100 && !_stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                res.set_content(R"({"cursor": 9, "events": []})", "application/json");
            }
        });
        // Binding comes before the thread starts, so Port() is valid as soon as the constructor
        // returns, and an early connection waits in the socket's backlog.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    ~FlakyMessagingServer() {
        // Set before stop(), since the join waits for the handlers that are still running, a held
        // poll among them.
        _stopping = true;
        _server.stop();
        _thread.join();
    }
    int Port() const { return _port; }
    int Polls() const { return _polls; }
    std::vector<std::string> Cursors() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _cursors;
    }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::atomic<int> _polls {0};
    std::atomic<bool> _stopping {false};
    std::mutex _mutex;
    std::vector<std::string> _cursors;
};

class HttpMessagingRetryTest : public test::EngineFixture {
protected:
    void TearDown() override {
        // The test's client and server are locals and already gone here. A poll still in flight is
        // cancelled before the base fixture takes its part down.
        WebClient::CancelAll();
        EngineFixture::TearDown();
    }
};

TEST_F(HttpMessagingRetryTest, FailedPollsAreRetriedAfterOneSecondDoublingToThirtyFromTheLastCursor) {
    // Declared before the client, and so destroyed after it.
    FlakyMessagingServer server;
    LogCapture log;
    HttpMessagingClient client({"http://127.0.0.1:" + std::to_string(server.Port()), "B", "session-token-b"});
    std::vector<MessagingEvent> events;
    client.SetListener([&](const MessagingEvent& e) { events.push_back(e); });
    client.Subscribe({"friend-A-B"}, true);

    // Engine time at which each poll failed and at which each reached the server: the waits between
    // are the client's. A poll on its way is waited for in real time, not in frames.
    std::vector<double> pollTimes, failTimes;
    // The log line is the sign of a failed poll, so its wording matters here. The listener writes
    // to a local vector and has to be removed before the test returns.
    int listener = Log::AddListener([&](const LogEntry& e) {
        if (e.text.find("retrying in") != std::string::npos) failTimes.push_back(Time::unscaledTime());
    });
    // The limit is real time. The waits alone add up to 61 s of engine time (1 + 2 + 4 + 8 + 16 +
    // 30), which the loop steps through faster than the clock on the wall.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (pollTimes.size() < 8 && std::chrono::steady_clock::now() < end) {
        const auto sent = std::chrono::steady_clock::now();
        // Holds the engine clock while a retry travels. After the third failure both vectors have
        // three entries; once the fourth request is pending and Polls() is still 3, no frame is
        // stepped until it arrives or 5 s pass. Without this, travel time would count as the
        // client's wait.
        while (!pollTimes.empty() && failTimes.size() == pollTimes.size() && WebClient::pending() > 0 &&
               server.Polls() == static_cast<int>(pollTimes.size()) && std::chrono::steady_clock::now() - sent < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        while (static_cast<int>(pollTimes.size()) < server.Polls()) pollTimes.push_back(Time::unscaledTime());
        Engine::Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Log::RemoveListener(listener);
    // These two must be fatal, since the checks below index up to pollTimes[7] and failTimes[5].
    ASSERT_GE(pollTimes.size(), 8u) << "the client gave up polling";
    ASSERT_EQ(failTimes.size(), 6u);
    // Doubling 16 would give 32, so the sixth wait shows the cap of 30.
    const double expected[] = {1, 2, 4, 8, 16, 30};
    for (size_t i = 0; i < 6; ++i) {
        // Failure i is followed by poll i + 1. For the last retry the gap has to lie from 29.98 up
        // to, but not including, 30.25 s.
        double gap = pollTimes[i + 1] - failTimes[i];
        EXPECT_GE(gap, expected[i] - 0.02) << "retry " << i + 1;
        EXPECT_LT(gap, expected[i] + 0.25) << "retry " << i + 1;
    }
    // Shorter than even the first retry wait, so the good answer has also ended the run of growing
    // waits.
    EXPECT_LT(pollTimes[7] - pollTimes[6], 1.0) << "after an answer the next poll goes at once";
    auto cursors = server.Cursors();
    // The first poll and its six retries make seven. The good reply carries cursor 9, which the
    // eighth poll sends.
    EXPECT_EQ(std::vector<std::string>(cursors.begin(), cursors.begin() + 7), std::vector<std::string>(7, "7"))
        << "every retry polls from the last cursor";
    EXPECT_EQ(cursors[7], "9");
    ASSERT_EQ(events.size(), 1u) << "nothing of the broken replies is delivered, the good one once";
    EXPECT_EQ(events[0].Timetoken, 17000000000000001);
    EXPECT_EQ(events[0].Publisher, "A");
    EXPECT_TRUE(log.Contains("retrying in 1 s", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("retrying in 30 s", LogLevel::Warning));
    EXPECT_FALSE(log.Contains("Gateway busy")) << "no reply body is logged";
    EXPECT_FALSE(log.Contains("session-token-b")) << "nor the session";
    EXPECT_FALSE(client.PollingStopped());
    client.CleanUp();
}

}  // namespace
}  // namespace vb::hosted
