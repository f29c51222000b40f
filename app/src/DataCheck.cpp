#include "app/src/DataCheck.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "foundation/config/LocalPellowTitleData.h"

namespace fs = std::filesystem;

namespace Velbrook {

static std::vector<fs::path> JsonFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> CheckData(const std::string& dataDir) {
    vb::AssetDatabase::SetDataRoot(dataDir);
    vb::SceneManager::SetDataRoot(dataDir);
    std::vector<std::string> problems = vb::AssetDatabase::CheckAll();
    for (int i = 0; i < vb::SceneManager::sceneCountInBuildSettings(); ++i) {
        std::string name = vb::SceneManager::GetSceneNameByBuildIndex(i);
        if (!fs::exists(fs::path(dataDir) / "scenes" / (name + ".json")))
            problems.push_back(dataDir + "/scenes/build.json: field 'scenes[" + std::to_string(i) +
                               "]': no scene file \"" + name + ".json\"");
    }
    for (const char* folder : {"scenes", "prefabs"}) {
        for (const fs::path& file : JsonFiles(fs::path(dataDir) / folder)) {
            if (file.filename() == "build.json") continue;
            auto found = vb::SceneFile::Check(file.string());
            problems.insert(problems.end(), found.begin(), found.end());
        }
    }
    fs::path titleData = fs::path(dataDir) / "titledata.json";
    if (fs::exists(titleData)) {
        auto found = Pellow::LocalPellowTitleData::Check(titleData.string());
        problems.insert(problems.end(), found.begin(), found.end());
    }
    vb::Engine::Reset();
    return problems;
}

}  // namespace Velbrook
