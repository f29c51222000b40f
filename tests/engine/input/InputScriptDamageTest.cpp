/*
 * Feeds damaged input scripts to InputScript, as text through Parse and as files through Load, and
 * checks that each is refused with a message naming the fault. Each case gets a fresh script, so a
 * refusal can be judged by what it leaves behind. The file cases work in a temporary folder that
 * the fixture makes and removes. Both tests end with input that must be accepted, so a parser that
 * refused everything would fail too.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/InputScript.h"

using namespace vb;
namespace fs = std::filesystem;

namespace {

// Numbers a script cannot mean: each line is refused with its number, before anything reaches the
// input queue.
TEST(InputScriptDamageTest, NumbersOutOfRangeOrNotFiniteAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"frame nan down 1 2", "line 1: expected a frame number"},
        {"frame -nan down 1 2", "line 1: expected a frame number"},
        {"frame inf down 1 2", "line 1: expected a frame number"},
        {"frame 1e300 down 1 2", "line 1: expected a frame number"},
        {"frame 9223372036854775808 down 1 2", "line 1: expected a frame number"},
        {"frame 2147483648 down 1 2", "line 1: expected a frame number"},
        {"frame 1.5 down 1 2", "line 1: expected a frame number"},
        {"\nt nan up", "line 2: expected a time in seconds"},
        {"t inf up", "line 1: expected a time in seconds"},
        {"t 1e300 up", "line 1: expected a time in seconds"},
        {"frame 1 down 1 2 finger nan", "line 1: expected 'finger N'"},
        {"frame 1 down 1 2 finger 1e300", "line 1: expected 'finger N'"},
        {"frame 1 down 1 2 finger 4294967297", "line 1: expected 'finger N'"},
        {"frame 1 down 1 2 finger 2.5", "line 1: expected 'finger N'"},
        {"frame 1 up finger -1", "line 1: expected 'finger N'"},
        {"frame 1 down nan 2", "line 1: expected X Y after 'down'"},
        {"frame 1 move 1 inf", "line 1: expected X Y after 'move'"},
        {"frame 1 tap 1e30 2", "line 1: expected X Y after 'tap'"},
        {"frame 1 scroll nan 0", "line 1: expected DX DY after 'scroll'"},
        {"frame 1 key -3", "line 1: unknown key '-3'"},
        {"frame 1 key 99999", "line 1: unknown key '99999'"},
        {"frame 1 key a,b", "line 1: unknown key 'a,b'"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
        EXPECT_TRUE(script.entries().empty()) << c.text;
        // With no entries there is nothing left to play, so a refused script also has to report
        // itself finished.
        EXPECT_TRUE(script.finished()) << c.text;
    }
    // The ends of each range still read.
    InputScript ok;
    std::string error;
    EXPECT_TRUE(ok.Parse("frame 2147483647 down 0 0 finger 100\nt 0 up finger 100\nframe 0 key a\n", error)) << error;
    ASSERT_EQ(ok.entries().size(), 3u);
    // Entries keep the order of their lines, not of their frames: the largest frame is written
    // first and stays at index 0.
    EXPECT_EQ(ok.entries()[0].frame, 2147483647);
    EXPECT_EQ(ok.entries()[0].events[0].pointerId, 100);
}

class InputScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        _dir = fs::temp_directory_path() / ("vb-input-" + std::to_string(getpid()));
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }
    fs::path _dir;
};

// Files that are no script: each is refused, promptly, with what is wrong.
TEST_F(InputScriptFileTest, FoldersDevicesAndHugeFilesAreRefused) {
    {
        // The inner scope closes the stream, which flushes the file to disk before Load reads it.
        std::ofstream big(_dir / "big.txt");
        std::string line = "frame 1 move 10 10\n";
        // The "<=" writes one line more than fits: with a limit of 100 bytes and 19-byte lines,
        // 100 / 19 = 5, so 6 lines or 114 bytes are written.
        for (size_t n = 0; n <= InputScript::kMaxBytes / line.size(); ++n) big << line;
    }
    {
        std::ofstream fine(_dir / "fine.txt");
        fine << "frame 1 tap 10 10\n";
    }
    // /dev/zero never reaches an end of file, so the size limit has to stop the reading itself.
    struct Case {
        fs::path path;
        const char* expected;
    } cases[] = {
        {_dir, "is a folder"},
        {"/dev/zero", "is larger than"},
        {_dir / "big.txt", "is larger than"},
        {_dir / "missing.txt", "cannot read input script"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Load(c.path.string(), error)) << c.path;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.path << " -> " << error;
        EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
    }
    InputScript script;
    std::string error;
    EXPECT_TRUE(script.Load((_dir / "fine.txt").string(), error)) << error;
    EXPECT_EQ(script.entries().size(), 1u);
}

}  // namespace
