#pragma once
#include <string>
#include <vector>

namespace Velbrook {

// Loads every configuration asset, scene and prefab under the data folder and returns every
// problem, each naming its file and field.
std::vector<std::string> CheckData(const std::string& dataDir);

}  // namespace Velbrook
