#pragma once
// What the play benchmarks share: starting the game to play headless or offscreen, a frame drawn and
// waited for, and the clocks and percentiles they report with.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/src/CommandLine.h"

namespace PlayBench {

using Clock = std::chrono::steady_clock;

// CPU seconds this thread has run: a frame's cost on one core, whatever else the machine is doing.
double ThreadCpuSeconds();
// Every thread's CPU time so far, the rasteriser's workers included: the work of a frame, which a busy
// machine stretches in wall time but not here.
double ProcessCpuSeconds();
// CPU seconds the thread of that id (of this process) has run; 0 for none (the driver's own thread,
// GLBackend::DriverThreadId, whose work the main thread's CPU then leaves out).
double ThreadCpuSeconds(int tid);
std::filesystem::path SaveDir(const std::string& what);
// Headless options with a fresh save folder of that name.
Velbrook::CommandLine Options(const std::string& what);
bool Playing();
// Starts the game and runs frames until play has begun; false if it never does.
bool StartToPlay(const Velbrook::CommandLine& options);
double Percentile(std::vector<double> v, double p);
// One offscreen frame, drawn and waited for. Under load, compare its instructions under callgrind
// (--toggle-collect='*OffscreenFrame*' --separate-threads=yes: the main thread's share is its own file).
void OffscreenFrame();

}  // namespace PlayBench
