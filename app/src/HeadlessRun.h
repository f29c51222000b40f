#pragma once
#include <string>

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
    std::string ToLine() const;
};

// Loads the first scene of the build list and runs the frames the options ask for.
RunSummary RunHeadless(const CommandLine& options);

}  // namespace Velbrook
