#pragma once
#include <string>
#include <vector>

namespace vb::ProcessEnvironment {

// Options the game hands the libraries it loads through the environment (a graphics driver reads
// its own there). Changing the environment races every other thread that reads it, so these are set
// while the process still has one thread: from a static initialiser, before `main` runs.
//
// Sets `name` to `value` unless the environment already has it (what the player set is kept), and
// remembers that the game added it. False when it was already set.
bool SetDefault(const char* name, const char* value);

// The environment as "NAME=value" lines without what SetDefault added: what a program the game
// starts (a browser) is given, so that the game's own choices for itself do not reach it.
std::vector<std::string> ForChildren();

}  // namespace vb::ProcessEnvironment
