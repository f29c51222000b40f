#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <unistd.h>

#include "tests/support/ProgramRun.h"

namespace Velbrook {
namespace {

namespace fs = std::filesystem;

// Runs the program with the arguments and an environment prefix; its standard output.
std::string RunProgram(const std::string& environment, const std::string& arguments) {
    std::string command = environment + " " + std::string(VB_VELBROOK_BIN) + " --data-dir " + VB_SOURCE_DATA_DIR + " " +
                          arguments + " 2>/dev/null";
    return vb::test::RunCommand(command).output;
}

int Count(const std::string& text, const std::regex& pattern) {
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

// --demo plays headless, from the start of the campaign, and leaves the player's save folder alone.
TEST(DemoRunTest, TheBotPlaysTheFirstLevelsOnASaveOfItsOwn) {
    fs::path home = fs::temp_directory_path() / ("velbrook-demo-home-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + home.string();
    std::regex won(R"(level \d+ tutorial \(\S+\): won after)");
    std::regex level(R"(level \d+ \S+ \(\S+\): (won|not won) after)");

    std::string out = RunProgram(env, "--demo --levels 2");
    EXPECT_EQ(Count(out, level), 2) << out;
    EXPECT_EQ(Count(out, won), 2) << out;
    EXPECT_NE(out.find("0 errors"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(home / "velbrook" / "settings.db")) << "the demo wrote into the player's save folder";

    // Again from the start: the first run's progress was not kept.
    std::string again = RunProgram(env, "--demo --levels 1");
    std::smatch first, second;
    ASSERT_TRUE(std::regex_search(out, first, std::regex(R"(level (\d+) )")));
    ASSERT_TRUE(std::regex_search(again, second, std::regex(R"(level (\d+) )")));
    EXPECT_EQ(first[1], second[1]);
    fs::remove_all(home);
}

}  // namespace
}  // namespace Velbrook
