#pragma once
#include <string>
#include <vector>

namespace Velbrook {

// What the start-up refuses to play on, each problem naming its file and field: the configuration
// (its registry, the assets play cannot go without, and every asset's values out of the range play
// needs), the text font, the prefabs the configuration names, and the scenes the loading sequence
// opens before any map. Empty when the game can start. Reads the data folder the engine was given.
std::vector<std::string> StartupProblems();

}  // namespace Velbrook
