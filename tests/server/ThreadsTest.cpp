#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/ServerProcess.h"

namespace velbrook::server::testing {
namespace {

int ThreadsOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return -1;
}

// A connection that sends nothing: it holds one of the server's threads until it closes.
int StalledConnection(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(s);
        return -1;
    }
    return s;
}

TEST(ServerThreadsTest, ThreadsStartAsConnectionsNeedThemAndCallsAreServedBeyondTheFirstOnes) {
    ServerProcess server;
    Api api(server.Port());
    ASSERT_EQ(api.Get("/v1/ping").Body, "velbrook-ok");
    // Up and idle, the server holds a handful of threads, not one per worker and poll slot (696).
    const int idle = ThreadsOf(server.Pid());
    EXPECT_GT(idle, 0);
    EXPECT_LT(idle, 16);

    std::vector<int> stalled;
    for (int i = 0; i < 40; ++i) {
        const int s = StalledConnection(server.Port());
        ASSERT_GE(s, 0);
        stalled.push_back(s);
    }
    // Each stalled connection took a thread of its own, and a call still finds one.
    for (int i = 0; i < 500 && ThreadsOf(server.Pid()) < idle + 40; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(ThreadsOf(server.Pid()), idle + 40);
    EXPECT_EQ(api.Get("/v1/ping").Body, "velbrook-ok");
    EXPECT_EQ(api.Login("device-threads").MasterId.size(), 16u);
    for (int s : stalled) close(s);
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace velbrook::server::testing
