#pragma once
#include "app/src/CommandLine.h"

namespace Velbrook {

// Plays in a window until it is closed (or for --frames frames). Returns the exit code; 3 when no
// window could be opened.
int RunWindow(const CommandLine& options);

}  // namespace Velbrook
