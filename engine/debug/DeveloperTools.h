#pragma once

namespace vb {

// Whether developer tools (the options panel, the log console) may exist in this run: only with
// `--developer` or in a build made with developer tools (VB_DEVELOPER_TOOLS). A release build run
// without the flag never has them, whatever a player presses.
class DeveloperTools {
public:
    static bool Allowed();
    // Makes this run behave as a release build (tests of the gate). Can only take access away.
    static void SimulateReleaseBuild(bool release);
};

}  // namespace vb
