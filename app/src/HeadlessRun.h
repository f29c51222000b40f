#pragma once
#include <string>
#include <vector>

#include "app/src/CommandLine.h"

namespace Velbrook {

// What a headless run did, for its one-line summary.
struct RunSummary {
    int frames = 0;
    float gameTime = 0;
    std::string scenes;
    int objects = 0;
    int errors = 0;
    int warnings = 0;
    // The run's peak resident memory (MB), as the system counts it for this program image alone.
    double peakMemoryMb = 0;
    // With --autoplay: one line per level the bot played.
    std::vector<std::string> autoplayLines;
    bool autoplayFinished = false;
    std::string ToLine() const;
};

// Loads the first scene of the build list and runs the frames the options ask for.
RunSummary RunHeadless(const CommandLine& options);

// The demo run (--demo, and a start without options and without a display): headless, the bot plays
// the tutorial and the first main map (DemoLevels levels unless --levels says otherwise) from the
// start, on a save folder of its own (unless --save-dir names one), so the player's progress is left
// alone. The folder made for it is `madeSaveDir` (empty when none was made); the caller removes it.
inline constexpr int DemoLevels = 7;
CommandLine DemoOptions(CommandLine options, std::string& madeSaveDir);

}  // namespace Velbrook
