#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "tests/support/ProgramRun.h"

namespace Velbrook {
namespace {

namespace fs = std::filesystem;

// The parallel jobs scripts/build chooses for a machine with this much free memory.
int JobsWith(long availableKb) {
    fs::path meminfo = fs::temp_directory_path() / ("velbrook-meminfo-" + std::to_string(::getpid()));
    std::ofstream(meminfo) << "MemTotal:       24000000 kB\nMemFree:          100000 kB\nMemAvailable:   "
                           << availableKb << " kB\n";
    fs::path script = fs::path(VB_SOURCE_DATA_DIR).parent_path() / "scripts" / "build";
    std::string command = "env -u VB_BUILD_JOBS VB_MEMINFO=" + meminfo.string() + " " + script.string() + " --jobs 2>/dev/null";
    std::string out = vb::test::RunCommand(command).output;
    fs::remove(meminfo);
    try {
        return std::stoi(out);
    } catch (...) {
        return -1;
    }
}

// A build takes one job per core, but no more than about 1.5 GB of free memory a job, and always one.
TEST(BuildJobsTest, JobsFollowTheFreeMemoryAsWellAsTheCores) {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    ASSERT_GT(cores, 0);
    struct Case {
        long availableKb;
        int expected;
    };
    for (const Case& c : {Case{100000, 1}, Case{1600000, 1}, Case{3200000, 2}, Case{4800000, 3},
                          Case{1000000000, cores}}) {
        SCOPED_TRACE(c.availableKb);
        EXPECT_EQ(JobsWith(c.availableKb), std::min(c.expected, cores));
    }
}

}  // namespace
}  // namespace Velbrook
