#pragma once
#include "app/src/CommandLine.h"

namespace Velbrook {

// `velbrook --headless --drive`: the game runs headless at 60 frames a wall-clock second (the
// network's replies and time-outs keep their real pace) and carries out the commands read from
// standard input, one a line, answering each with one JSON line on standard output (the log stays on
// standard error). Ends after `quit` or at the end of the input (exit 0; the answer to quit counts the
// errors and warnings logged); exits 1 when the engine does not start or the frame limit comes first.
int RunDrive(const CommandLine& options);

}  // namespace Velbrook
