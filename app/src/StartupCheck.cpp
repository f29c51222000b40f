#include "app/src/StartupCheck.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/DataPath.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Font.h"
#include "foundation/config/ConfigCheck.h"
#include "foundation/loading/LoadingController.h"

namespace Velbrook {

namespace {
void Add(std::vector<std::string>& problems, const std::vector<std::string>& found) {
    problems.insert(problems.end(), found.begin(), found.end());
}
}  // namespace

std::vector<std::string> StartupProblems() {
    std::vector<std::string> problems = Pellow::ConfigCheck::StartupProblems();
    if (!problems.empty()) return problems;
    // Values the game cannot play with (an all-zero figure, a layer table of random bytes) freeze or
    // break play long after the start; they are refused here, before anything runs on them.
    Add(problems, vb::AssetDatabase::CheckAll());

    const std::string data = vb::Application::dataPath();
    // Every screen draws text: without its font the first frame would have nothing to draw with.
    if (!vb::Font::Default(16)) problems.push_back(data + "/fonts/DejaVuSans.ttf: the text font does not load");

    for (const auto& [where, name] : Pellow::ConfigCheck::NamedPrefabs()) {
        std::string error;
        std::string path = vb::DataPath::Join(data, "prefabs", name, ".json", &error);
        std::error_code ec;
        if (path.empty()) {
            problems.push_back(where + ": prefab " + error);
            continue;
        }
        if (!std::filesystem::is_regular_file(path, ec)) {
            problems.push_back(where + ": no prefab file \"" + name + ".json\"");
            continue;
        }
        for (const std::string& p : vb::SceneFile::Check(path)) problems.push_back(where + ": prefab \"" + name + "\": " + p);
    }

    // The loading screen and the main scene carry the whole start-up: without them nothing ever shows.
    std::string first = vb::SceneManager::GetSceneNameByBuildIndex(0);
    for (const std::string& scene : {first, std::string(Pellow::LoadingController::cMainSceneName)}) {
        if (scene.empty()) continue;
        std::string path = data + "/scenes/" + scene + ".json";
        Add(problems, vb::SceneFile::Check(path));
    }
    return problems;
}

}  // namespace Velbrook
