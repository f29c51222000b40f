/*
 * Feeds CommandLine::Parse one faulty option at a time and compares the messages it collects in
 * errors with the expected text. Parse returns its complaints with the parsed values, so both can
 * be checked together. The second test writes a short script to the temporary folder to show that
 * Parse opens and reads the file named by --input.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/src/CommandLine.h"

namespace Velbrook {
namespace {

// Values that do not fit or say nothing are refused, never wrapped or replaced by a default.
TEST(CommandLineDamageTest, NumbersThatDoNotFitAndEmptyPathsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Several numbers would look valid if cut to 32 bits: 4294967296 would become 0, 4294967297
    // would become 1 and 4294967312 would become 16.
    const Case cases[] = {
        {{"--frames", "2147483648"}, "--frames takes a whole number of frames, not \"2147483648\""},
        {{"--frames", "4294967296"}, "--frames takes a whole number of frames, not \"4294967296\""},
        {{"--frames", "99999999999999999999999"}, "--frames takes a whole number of frames, not \"99999999999999999999999\""},
        {{"--seed", "4294967296"}, "--seed takes a whole number, not \"4294967296\""},
        {{"--levels", "4294967297"}, "--levels takes a whole number of levels, not \"4294967297\""},
        {{"--size", "4294967312x960"}, "--size takes WIDTHxHEIGHT in pixels, not \"4294967312x960\""},
        {{"--save-dir", ""}, "--save-dir needs a path, not an empty one"},
        {{"--data-dir", ""}, "--data-dir needs a path, not an empty one"},
        {{"--input", ""}, "--input needs a path, not an empty one"},
        {{"--screenshot", ""}, "--screenshot needs a path, not an empty one"},
        {{"--input", "/"}, "--input: input script / is a folder"},
        {{"--input", "/dev/zero"}, "--input: input script /dev/zero is larger than"},
    };
    for (const Case& c : cases) {
        CommandLine parsed = CommandLine::Parse(c.args);
        ASSERT_EQ(parsed.errors.size(), 1u) << c.error;
        // Only the beginning is compared, because the message for /dev/zero goes on after "is
        // larger than".
        EXPECT_EQ(parsed.errors.front().substr(0, c.error.size()), c.error);
        EXPECT_EQ(parsed.frames, -1);
        EXPECT_TRUE(parsed.saveDir.empty() && parsed.dataDir.empty());
    }
    // 2147483647 is the largest 32-bit int and must be accepted; the first row above is one more.
    CommandLine most = CommandLine::Parse({"--frames", "2147483647"});
    EXPECT_TRUE(most.errors.empty());
    EXPECT_EQ(most.frames, 2147483647);
}

// A script that would be refused at start is refused with the options, naming its line.
TEST(CommandLineDamageTest, AnInputScriptIsCheckedWithTheOptions) {
    std::filesystem::path file = std::filesystem::temp_directory_path() / ("vb-cli-" + std::to_string(getpid()) + ".txt");
    {
        std::ofstream out(file);
        out << "frame 1 down 10 10\nframe nan up\n";
    }
    CommandLine parsed = CommandLine::Parse({"--headless", "--input", file.string()});
    std::filesystem::remove(file);
    ASSERT_EQ(parsed.errors.size(), 1u);
    EXPECT_NE(parsed.errors.front().find("line 2: expected a frame number"), std::string::npos) << parsed.errors.front();
}

}  // namespace
}  // namespace Velbrook
