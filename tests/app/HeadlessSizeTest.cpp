#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace Velbrook {
namespace {

namespace fs = std::filesystem;

// --size is the screen in every mode: the same tap on the in-level settings button (at 540x960) opens
// settings whether or not a picture is taken, and does not make the figure jump.
TEST(HeadlessSizeTest, TouchesUseTheAskedForScreenWithoutAScreenshot) {
    fs::path dir = fs::temp_directory_path() / ("velbrook-size-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A fresh save is asked for consent first: the script agrees (the button below the middle).
    std::ofstream(dir / "tap.txt") << "frame 60 tap 270 370\nframe 150 tap 55 895\n";
    fs::path out = dir / "out.txt";
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                          std::string(VB_VELBROOK_BIN) + " --headless --frames 200 --size 540x960 --data-dir " +
                          VB_SOURCE_DATA_DIR + " --save-dir " + (dir / "save").string() + " --input " +
                          (dir / "tap.txt").string() + " >" + out.string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("Social features disabled, hiding social buttons."), std::string::npos) << "settings opened";
    EXPECT_EQ(log.find("Event 'Jumped'"), std::string::npos) << "the tap made the figure jump";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Velbrook
