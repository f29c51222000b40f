/*
 * Runs the real program with its input and output piped and talks to it as a driver would, one
 * JSON answer for each line sent. Each test gives it a new temporary save folder, waits for the
 * answers with a time limit, and then expects exit code 0, whether the run was ended by quit or by
 * closing the input.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "tests/support/PipedProgram.h"

namespace Velbrook {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "vb-drive-XXXXXX").string();
        // mkdtemp fills in the X's inside pattern's own buffer and returns a pointer to it, so
        // path takes a copy before pattern goes away.
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
    std::string path;
};

std::vector<std::string> DriveArgs(const std::string& save) {
    return {VB_VELBROOK_BIN, "--headless", "--drive", "--developer", "--data-dir", VB_SOURCE_DATA_DIR, "--save-dir", save};
}

// Whatever arrives on standard input, each line gets one answer and the program carries on; offline
// the social commands fail at once, naming why.
TEST(DriveRunTest, EveryLineIsAnsweredOnceAndBadOnesNeverStopTheRun) {
    // Declared before the program so that it is destroyed after it, and the folder outlasts the
    // run that uses it.
    TempDir save;
    vb::test::PipedProgram game(DriveArgs(save.path));
    ASSERT_TRUE(game.Started());
    struct Case {
        std::string line;
        std::string cmd;
        bool ok;
        std::string error;  // the start of it
    };
    const Case cases[] = {
        {"whoami", "whoami", true, ""},
        {"frobnicate --now", "frobnicate", false, "unknown command"},
        {"chat X \xff\xfe", "chat", false, "the line is not UTF-8 text"},
        {"rename " + std::string(5000, 'a'), "rename", false, "the line is longer than 4096 bytes"},
        {"accept", "accept", false, "accept needs a player's id"},
        {"wait badge lots", "wait", false, "wait badge needs a count"},
        {"add-friend 0123456789ABCDEF", "add-friend", false, "this run plays offline"},
        {"chat 0123456789ABCDEF hi", "chat", false, "this run plays offline"},
        {"", "", false, "an empty line"},
        {"quit", "quit", true, ""},
    };
    // All lines are written before an answer is read, so the answers must come back in the order
    // of the lines to match the cases. quit has to stay last, since it ends the run.
    for (const Case& c : cases) ASSERT_TRUE(game.WriteLine(c.line));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        auto line = game.ReadLine(40s);
        ASSERT_TRUE(line);
        auto answer = nlohmann::json::parse(*line);
        EXPECT_EQ(answer["cmd"], c.cmd);
        EXPECT_EQ(answer["ok"], c.ok);
        if (!c.ok) {
            // Only the start is compared, so a case can leave out the rest of a message, as "wait
            // badge needs a count" does with the range.
            EXPECT_EQ(answer.value("error", "").substr(0, c.error.size()), c.error);
        }
    }
    EXPECT_EQ(game.Wait(15s), 0);
    EXPECT_FALSE(game.ReadLine(100ms)) << "one answer a line, no more";
}

// The end of the input ends the run as quit does; the commands before it are carried out first.
TEST(DriveRunTest, TheEndOfTheInputEndsTheRunAfterItsCommands) {
    TempDir save;
    vb::test::PipedProgram game(DriveArgs(save.path));
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WriteLine("whoami"));
    // Closed without waiting for the answer, so the end of the input may be seen while whoami is
    // still pending.
    game.CloseInput();
    auto line = game.ReadLine(40s);
    ASSERT_TRUE(line);
    auto answer = nlohmann::json::parse(*line);
    EXPECT_EQ(answer["cmd"], "whoami");
    EXPECT_EQ(answer["id"], "offlinePlayerMasterID");
    EXPECT_EQ(game.Wait(15s), 0);
}

}  // namespace
}  // namespace Velbrook
