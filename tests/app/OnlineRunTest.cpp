/*
 * Runs the game binary headless as a separate process and judges it by its exit code, its merged
 * output and the settings database it leaves behind. Tests that go online first start a local
 * backend on the shipped title data and content, then hand its URL to the game. Save folders are
 * temporary but outlive a single run, so a later run on the same folder can be compared with the
 * first. The offline case puts a listening socket where a proxy would be, to prove that no request
 * leaves the game.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/support/BackendServer.h"
#include "tests/support/ProgramRun.h"

namespace Velbrook::test {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "vb-online-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
        // writable buffer.
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
    std::string path;
};

// A stored setting of a save folder, read straight from its database.
std::string Stored(const std::string& saveDir, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    // A read-only open creates no file, so a folder without a save gives the same empty string as
    // a key that is absent.
    if (sqlite3_open_v2((saveDir + "/settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // The store's one table of keys and values, whatever its column order.
        if (sqlite3_prepare_v2(db, "SELECT * FROM settings WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            // Parameters count from 1, while the result columns below count from 0.
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // The column is found by its name; a NULL value leaves the result empty.
            if (sqlite3_step(st) == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count(st); ++i)
                    if (std::string(sqlite3_column_name(st, i)) == "value" && sqlite3_column_text(st, i))
                        value = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            // A statement still open would make sqlite3_close refuse and leave the connection
            // open.
            sqlite3_finalize(st);
        }
    }
    // Outside the check on purpose: a failed open can still hand back a handle that must be
    // closed, and closing null does nothing.
    sqlite3_close(db);
    return value;
}

vb::test::CommandResult RunGameIn(const std::string& saveDir, const std::string& extra) {
    // The frame count ends the run by itself, and 2>&1 puts both streams into the one output the
    // tests search.
    return vb::test::RunCommand(std::string(VB_VELBROOK_BIN) + " --headless --frames 600 --data-dir " + VB_SOURCE_DATA_DIR +
                                " --save-dir " + saveDir + " " + extra + " 2>&1");
}

TEST(OnlineRunTest, EachSaveFolderLogsInAsItsOwnAccountAndComesBackToIt) {
    const std::string shipped = std::string(VB_SOURCE_DATA_DIR) + "/../server/data";
    vb::test::BackendServer server({"--title-data", shipped + "/titledata.json", "--content", shipped + "/content"});
    TempDir first, second;
    auto run = RunGameIn(first.path, "--backend " + server.Url());
    EXPECT_EQ(run.code, 0) << run.output;
    const std::string master = Stored(first.path, "playerMasterID");
    // Stops here when no id was stored: an empty string would equal another empty string in the
    // comparison after the second run.
    ASSERT_EQ(master.size(), 16u) << run.output;
    const std::string device = Stored(first.path, "backendDeviceId");
    EXPECT_EQ(device.size(), 32u);
    // The credential is in no log line.
    EXPECT_EQ(run.output.find(device), std::string::npos);
    EXPECT_EQ(server.Log().find(device), std::string::npos);

    // A new process on the same folder and server: what the first run stored must lead back to the
    // same account.
    auto again = RunGameIn(first.path, "--backend " + server.Url());
    EXPECT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(Stored(first.path, "playerMasterID"), master);
    EXPECT_NE(again.output.find("Logged in as an existing user"), std::string::npos) << again.output;

    auto other = RunGameIn(second.path, "--backend " + server.Url());
    EXPECT_EQ(other.code, 0) << other.output;
    EXPECT_NE(Stored(second.path, "backendDeviceId"), device);
    const std::string otherMaster = Stored(second.path, "playerMasterID");
    EXPECT_EQ(otherMaster.size(), 16u);
    EXPECT_NE(otherMaster, master);
}

// What the bot reports level by level ("level 1 tutorial (TUTORIAL_01): won after ...").
std::vector<std::string> LevelLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("level ", 0) == 0) lines.push_back(line);
    // Only a prefix at position 0 counts, so a log line with "level " further in is left out.
    return lines;
}

TEST(OnlineRunTest, TheBotWinsTheSameOnlineAsOffline) {
    const std::string shipped = std::string(VB_SOURCE_DATA_DIR) + "/../server/data";
    vb::test::BackendServer server({"--title-data", shipped + "/titledata.json", "--content", shipped + "/content"});
    TempDir offline, online;
    // Both runs share these arguments; only the save folder and the backend differ, so a
    // difference in the results comes from being online.
    const std::string bot = " --headless --autoplay --levels 7 --data-dir " + std::string(VB_SOURCE_DATA_DIR) + " --save-dir ";
    auto alone = vb::test::RunCommand(std::string(VB_VELBROOK_BIN) + bot + offline.path + " 2>&1");
    auto served = vb::test::RunCommand(std::string(VB_VELBROOK_BIN) + bot + online.path + " --backend " + server.Url() + " 2>&1");
    EXPECT_EQ(alone.code, 0) << alone.output;
    EXPECT_EQ(served.code, 0) << served.output;
    // Seven lines are required here because two empty lists would pass the comparison that
    // follows.
    EXPECT_EQ(LevelLines(alone.output).size(), 7u) << alone.output;
    // Whole lines are compared, so what follows "won after" must agree too, not just the levels.
    EXPECT_EQ(LevelLines(served.output), LevelLines(alone.output));
    // Shows that the second run really was online; one that had quietly stayed offline would win
    // the same levels.
    EXPECT_NE(served.output.find("Connected to all services complete!"), std::string::npos) << served.output;
    EXPECT_EQ(Stored(online.path, "playerMasterID").size(), 16u);
}

TEST(OnlineRunTest, WithoutAnAddressNothingConnectsAnywhere) {
    // A listener on 127.0.0.1 that counts connections: an offline run must make none.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 from the zeroed address, so the system picks a free one; getsockname
    // then reads it back for the proxy URL.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    listen(listener, 8);
    std::atomic<int> accepted{0};
    std::atomic<bool> stop{false};
    std::thread counter([&] {
        while (!stop) {
            // The timeout and the set are rebuilt on each pass because select may change both. The
            // 50 ms limit lets the loop notice `stop` when nothing connects.
            timeval tv{0, 50000};
            fd_set set;
            FD_ZERO(&set);
            FD_SET(listener, &set);
            if (select(listener + 1, &set, nullptr, nullptr, &tv) > 0) {
                int c = accept(listener, nullptr, nullptr);
                if (c >= 0) {
                    ++accepted;
                    close(c);
                }
            }
        }
    });
    TempDir save;
    // Every web request of the game goes through libcurl, which takes these proxies: any request,
    // to whatever address, would reach the listener.
    const std::string proxy = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    // The emptied NO_PROXY variables keep an exemption in the caller's environment from letting a
    // request bypass the listener.
    auto run = vb::test::RunCommand("env http_proxy=" + proxy + " https_proxy=" + proxy + " ALL_PROXY=" + proxy +
                                    " NO_PROXY= no_proxy= " + std::string(VB_VELBROOK_BIN) +
                                    " --headless --frames 600 --data-dir " + VB_SOURCE_DATA_DIR + " --save-dir " +
                                    save.path + " 2>&1");
    stop = true;
    // Joined before the listener is closed, so the thread never waits on a closed descriptor, and
    // before the count is read.
    counter.join();
    close(listener);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(accepted.load(), 0);
    EXPECT_EQ(run.output.find("Playfab Login.."), std::string::npos);
    EXPECT_EQ(run.output.find("[Network] PlayfabRequest: Logging in"), std::string::npos);
    EXPECT_TRUE(Stored(save.path, "backendDeviceId").empty());
    EXPECT_TRUE(Stored(save.path, "playerMasterID").empty());
}

TEST(OnlineRunTest, AnAddressThatIsNotThisMachinesInPlainHttpIsRefused) {
    TempDir save;
    auto run = RunGameIn(save.path, "--backend http://example.com");
    EXPECT_NE(run.code, 0);
    // A non-zero code alone could come from some other failure, so the output must name the option
    // as well.
    EXPECT_NE(run.output.find("--backend"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace Velbrook::test
