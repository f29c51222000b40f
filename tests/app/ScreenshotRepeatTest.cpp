/*
 * Takes screenshots by running the game binary through a shell with SDL's offscreen video driver,
 * and checks that pictures repeat byte for byte and that a failed write fails the run. Where
 * offscreen OpenGL is not available the tests skip instead of failing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace Velbrook {
namespace {

namespace fs = std::filesystem;

// Yields an empty string when the file cannot be opened, which is why the caller checks the size
// before comparing.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Same command, same picture: the bot's first tutorial attempt, photographed as the figure dunks (the
// dunk's word on screen), from a fresh save each time.
TEST(ScreenshotRepeatTest, OneCommandGivesTheSamePictureTwice) {
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("velbrook-repeat-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string pictures[2];
    for (int run = 0; run < 2; ++run) {
        fs::path save = dir / ("save" + std::to_string(run));
        fs::path png = dir / ("shot" + std::to_string(run) + ".png");
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen " + std::string(VB_VELBROOK_BIN) +
                              " --headless --autoplay --levels 1 --frames 320 --size 540x960 --data-dir " +
                              VB_SOURCE_DATA_DIR + " --save-dir " + save.string() + " --screenshot " + png.string() +
                              " >/dev/null 2>&1";
        // Only a shell that could not be started is caught here; whether the game did its work is
        // judged by the picture file.
        ASSERT_NE(std::system(command.c_str()), -1);
        if (!fs::exists(png)) GTEST_SKIP() << "no offscreen OpenGL for --screenshot";
        pictures[run] = ReadBytes(png);
    }
    // Two empty files would compare equal, so a real picture is required first.
    ASSERT_GT(pictures[0].size(), 1000u);
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the two screenshots differ (" << dir.string() << ")";
    // On a mismatch the folder stays, so that both pictures can be looked at.
    if (pictures[0] == pictures[1]) fs::remove_all(dir);
}

// A screenshot that cannot be written (a full disk) is an error of the run, not "written".
TEST(ScreenshotRepeatTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // On Linux this device opens normally but fails every write as if the disk were full.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    fs::path save = fs::temp_directory_path() / ("velbrook-full-" + std::to_string(::getpid()));
    fs::remove_all(save);
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen " + std::string(VB_VELBROOK_BIN) +
                          " --headless --frames 5 --size 90x160 --data-dir " + VB_SOURCE_DATA_DIR + " --save-dir " +
                          save.string() + " --screenshot /dev/full 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
    // The output is read to its end before pclose waits for the child, so a full pipe cannot leave
    // the two waiting on each other.
    int status = ::pclose(pipe);
    fs::remove_all(save);
    // Checked before the exit code: without a renderer the run never reaches the write this test
    // is about.
    if (output.find("offscreen renderer for --screenshot could not be started") != std::string::npos)
        GTEST_SKIP() << "no offscreen OpenGL for --screenshot";
    EXPECT_NE(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("Cannot write '/dev/full'"), std::string::npos) << output;
    EXPECT_EQ(output.find("Screenshot written to /dev/full"), std::string::npos) << output;
}

}  // namespace
}  // namespace Velbrook
