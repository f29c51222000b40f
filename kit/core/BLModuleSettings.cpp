#include "kit/core/BLModuleSettings.h"

#include <filesystem>

namespace Brightloop {

vb::DataAsset* BLModuleSettings::LoadKitAsset(const std::string& path) {
    auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    vb::DataAsset* asset = vb::AssetDatabase::LoadByName(name);
    if (!asset) return nullptr;
    // Asset names are file names; only the one in the kit's own folder counts (or one made in code).
    if (asset->path().empty()) return asset;
    std::filesystem::path parent = std::filesystem::path(asset->path()).parent_path();
    if (!folder.empty() && parent.filename().string() != folder) return nullptr;
    return asset;
}

}  // namespace Brightloop
