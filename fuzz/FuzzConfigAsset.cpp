// Configuration assets: any bytes in place of one of the game's configuration files load (or are
// refused with a reason) without crashing. The first byte picks the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/DataAsset.h"
#include "fuzz/FuzzSupport.h"

namespace {

const std::vector<std::string> kAssets = {
    "GameConfig",    "CampaignsConfig", "PlayerConfig", "EconomyConfig", "CameraConfig",
    "AudioConfig",   "DebugConfig",     "ConfigFinder", "FlagsConfig",   "DefaultGraphicsConfig",
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    VelbrookFuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string& name = kAssets[data[0] % kAssets.size()];
    std::string dir = VelbrookFuzz::ScratchDir() + "/data";
    VelbrookFuzz::WriteScratch("data/config/" + name + ".json", data + 1, size - 1);
    vb::AssetDatabase::SetDataRoot(dir);
    vb::AssetDatabase::LoadByName(name);
    vb::AssetDatabase::Clear();
    return 0;
}
