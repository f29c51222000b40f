#pragma once
#include <string>
#include <vector>

namespace Velbrook {

// Reads every file of the data folder that the game reads (configuration assets and their value
// ranges, the build list, scenes, prefabs and the prefabs the configuration names, title data,
// localisation tables and the terms the code, scenes and prefabs use, the sound bank and its WAV files,
// animation clips, fonts) and returns every problem, each naming its file and field. Every error
// logged while reading counts as a problem as well.
std::vector<std::string> CheckData(const std::string& dataDir);

// The kit's default "level_data" (config/Brightloop/BLRemoteConfigSettings.json) against the main
// campaign's identity order; part of CheckData.
void CheckLevelData(const std::string& dataDir, std::vector<std::string>& problems);

}  // namespace Velbrook
