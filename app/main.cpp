/*
 * Parses the options, then takes the first mode that applies: usage text, data check, drive run,
 * window, headless run. Help, option errors, the data check and the drive run return before any
 * demo is set up. The window and headless paths share options that the demo may have replaced. The
 * exit code carries the result.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/src/CommandLine.h"
#include "app/src/DataCheck.h"
#include "app/src/DriveRun.h"
#include "app/src/HeadlessRun.h"
#include "app/src/WindowRun.h"
#include "engine/core/Application.h"

using namespace Velbrook;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine options = CommandLine::Parse(args);
    // Help is tested before errors, so a command line with both prints to stdout and returns 0,
    // not 2.
    if (options.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (!options.errors.empty()) {
        for (auto& e : options.errors) std::fprintf(stderr, "velbrook: %s\n", e.c_str());
        std::fputs(CommandLine::Usage().c_str(), stderr);
        return 2;
    }
    if (options.checkData) {
        std::string dataDir = options.dataDir.empty() ? vb::Application::dataPath() : options.dataDir;
        auto problems = CheckData(dataDir);
        for (auto& p : problems) std::printf("%s\n", p.c_str());
        std::printf("velbrook: data check of %s: %zu problem(s)\n", dataDir.c_str(), problems.size());
        return problems.empty() ? 0 : 1;
    }
    if (options.drive) return RunDrive(options);
    // A variable that is set but empty still counts as a display, since getenv then returns a
    // non-null pointer.
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    // Without a display and without options there is nothing to look at: the bot plays the demo.
    if (args.empty() && !display) options.demo = true;
    std::string demoSaveDir;
    if (options.demo) options = DemoOptions(options, demoSaveDir);
    if (!options.headless && display) {
        int code = RunWindow(options);
        // Only code 3 falls through to the headless run, with the same options; other codes end
        // the program.
        if (code != 3) return code;
        std::fprintf(stderr, "velbrook: no window could be opened; running headless\n");
    }
    RunSummary summary = RunHeadless(options);
    if (!demoSaveDir.empty()) {
        // With an error_code, remove_all reports failure without throwing, so the summary below
        // still prints.
        std::error_code ignored;
        std::filesystem::remove_all(demoSaveDir, ignored);
    }
    for (const std::string& line : summary.autoplayLines) std::printf("%s\n", line.c_str());
    std::printf("%s\n", summary.ToLine().c_str());
    if (options.autoplay && !summary.autoplayFinished) {
        std::fprintf(stderr, "velbrook: the bot did not finish the levels it was asked to play\n");
        return 1;
    }
    return summary.errors == 0 ? 0 : 1;
}
