#pragma once
#include "app/src/CommandLine.h"

namespace Velbrook {

// Points the engine at the data and save folders, opens the stored settings, loads the terms, seeds
// the randomness and installs the modules a run needs (input, interface, audio; the developer panel
// when allowed). A window or a screenshot gets the OpenGL renderer; false when it cannot be had.
bool StartEngine(const CommandLine& options, bool window);
// Also false, with each problem logged as an error (and shown in a message window when `window`), when
// the configuration play needs is missing or damaged; StartupRefused() then says so.
bool StartupRefused();
// Saves the stored settings and drops every scene.
void StopEngine();

}  // namespace Velbrook
