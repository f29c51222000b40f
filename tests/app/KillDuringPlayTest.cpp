#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "engine/core/FieldIO.h"

namespace Velbrook {
namespace {

namespace fs = std::filesystem;

// What a save holds that a player would miss: coins and the best flips of each level.
struct Progress {
    bool read = false;
    std::string integrity;
    int64_t coins = 0;
    std::map<std::string, int64_t> bestFlips;
};

// Reads the save as another program would, changing nothing.
Progress ReadSave(const fs::path& file) {
    Progress p;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return p;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        p.integrity = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &s, nullptr) == SQLITE_OK) {
        p.read = true;
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (key.find("level_medal") != std::string::npos) {
                p.bestFlips[key] = sqlite3_column_int64(s, 1);
            } else if (key == "entityreadonlydata") {
                auto record = vb::Json::parse(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), nullptr, false);
                if (record.is_object() && record.contains("SoftCurrency")) p.coins = record["SoftCurrency"].get<int64_t>();
            }
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return p;
}

// Whether the child has ended by itself (it is then reaped; kill and waitpid see no child).
bool Exited(pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) == child;
}

pid_t StartBot(const fs::path& save) {
    pid_t child = fork();
    if (child == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(VB_VELBROOK_BIN, VB_VELBROOK_BIN, "--headless", "--autoplay", "--medal", "bronze", "--levels", "400",
              "--data-dir", VB_SOURCE_DATA_DIR, "--save-dir", save.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// The bot plays on one save folder and is killed at random moments, mid-write or not: after each
// kill the save is whole, and nothing it had stored (coins, best flips) is less than before.
TEST(KillDuringPlayTest, AKilledGameLosesNoStoredCoinOrBestFlips) {
    fs::path save = fs::temp_directory_path() / ("velbrook-kills-" + std::to_string(getpid()));
    fs::remove_all(save);
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> delayMs(500, 8000);
    Progress last;
    int kills = 0, progressed = 0;
    for (int round = 0; round < 22; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        std::fflush(stdout);
        pid_t bot = StartBot(save);
        ASSERT_GT(bot, 0);
        if (round % 2 == 0) {
            // Any moment of the run.
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        } else {
            // In the middle of earning: once the save holds more than it did before this run, and
            // then after 0 to 3 more writes to its log. Waiting for what the game stores, not for a
            // time, keeps these kills among the earning however slowly a loaded machine runs the
            // bot (a fixed wait used to land them all in the start-up there).
            int writes = std::uniform_int_distribution<int>(0, 3)(random);
            int settle = std::uniform_int_distribution<int>(0, 300)(random);
            // Only a hung bot takes this long; it fails the run rather than passing it unnoticed.
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            bool earned = false;
            while (!earned && std::chrono::steady_clock::now() < deadline && !Exited(bot)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                Progress during = ReadSave(save / "settings.db");
                earned = during.read && (during.coins > last.coins || during.bestFlips.size() > last.bestFlips.size());
            }
            ASSERT_TRUE(earned) << "the bot stored nothing new in 120 s";
            std::error_code ec;
            auto stamp = fs::last_write_time(save / "settings.db-wal", ec);
            while (writes > 0 && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                auto now = fs::last_write_time(save / "settings.db-wal", ec);
                if (!ec && now != stamp) {
                    stamp = now;
                    --writes;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(settle));
        }
        kill(bot, SIGKILL);
        int status = 0;
        waitpid(bot, &status, 0);
        if (WIFSIGNALED(status)) ++kills;

        Progress now = ReadSave(save / "settings.db");
        if (!now.read) continue;  // killed before the save was made
        EXPECT_EQ(now.integrity, "ok");
        EXPECT_GE(now.coins, last.coins);
        for (const auto& [key, flips] : last.bestFlips) {
            auto it = now.bestFlips.find(key);
            ASSERT_NE(it, now.bestFlips.end()) << key << " is gone";
            EXPECT_GE(it->second, flips) << key;
        }
        if (now.coins > last.coins || now.bestFlips.size() > last.bestFlips.size()) ++progressed;
        std::printf("kill %d: %lld coins, %zu levels with a best\n", round + 1, static_cast<long long>(now.coins), now.bestFlips.size());
        last = now;
    }
    EXPECT_GE(kills, 20);
    // The kills fell while the game was earning, not only while it was starting.
    EXPECT_GE(progressed, 3);
    EXPECT_GT(last.coins, 0);
    fs::remove_all(save);
}

}  // namespace
}  // namespace Velbrook
