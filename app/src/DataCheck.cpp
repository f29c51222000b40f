#include "app/src/DataCheck.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "app/src/UsedTerms.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/DataPath.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Font.h"
#include "engine/text/Localization.h"
#include "foundation/config/LocalPellowTitleData.h"
#include "foundation/config/PrefabsConfig.h"

namespace fs = std::filesystem;

namespace Velbrook {

namespace {
std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().extension() == extension) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

void Add(std::vector<std::string>& problems, const std::vector<std::string>& found) {
    problems.insert(problems.end(), found.begin(), found.end());
}

// The build list as the game reads it, with what it cannot use.
void CheckBuildList(const std::string& dataDir, std::vector<std::string>& problems) {
    std::string path = dataDir + "/scenes/build.json";
    vb::Json doc;
    std::string error;
    if (!vb::JsonFile::Read(path, doc, error)) {
        problems.push_back(error);
        return;
    }
    auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
    if (!doc.is_object() || scenes == doc.end() || !scenes->is_array()) return;  // the scene manager logs it
    if (scenes->empty()) problems.push_back(path + ": field 'scenes': no scene to start with");
}
}  // namespace

std::vector<std::string> CheckData(const std::string& dataDir) {
    std::vector<std::string> problems;
    std::error_code ec;
    if (!fs::exists(dataDir, ec)) return {dataDir + ": no such data folder"};
    if (!fs::is_directory(dataDir, ec)) return {dataDir + ": not a folder"};

    // Every error a load logs is a problem too (once, when nothing below reported it already).
    std::mutex mutex;
    std::vector<std::string> logged;
    int listener = vb::Log::AddListener([&](const vb::LogEntry& e) {
        if (e.level != vb::LogLevel::Error) return;
        std::lock_guard lock(mutex);
        logged.push_back(e.text);
    });

    vb::AssetDatabase::SetDataRoot(dataDir);
    vb::SceneManager::SetDataRoot(dataDir);
    Add(problems, vb::AssetDatabase::CheckAll());

    // Scenes: those the build list names (a folder or a missing file in its place is a problem), then
    // every other file of the folder; prefabs.
    CheckBuildList(dataDir, problems);
    std::set<fs::path> checked;
    std::vector<UsedTerm> terms;
    auto checkDocument = [&](const fs::path& file) {
        checked.insert(file);
        Add(problems, vb::SceneFile::Check(file.string()));
        vb::Json doc;
        std::string error;
        if (vb::JsonFile::Read(file.string(), doc, error)) UsedTerms::InDocument(doc, file.string(), terms);
    };
    for (int i = 0; i < vb::SceneManager::sceneCountInBuildSettings(); ++i) {
        std::string name = vb::SceneManager::GetSceneNameByBuildIndex(i);
        fs::path file = fs::path(dataDir) / "scenes" / (name + ".json");
        if (!fs::exists(file, ec)) {
            problems.push_back(dataDir + "/scenes/build.json: field 'scenes[" + std::to_string(i) +
                               "]': no scene file \"" + name + ".json\"");
            continue;
        }
        checkDocument(file);
    }
    for (const char* folder : {"scenes", "prefabs"}) {
        for (const fs::path& file : FilesIn(fs::path(dataDir) / folder, ".json")) {
            if (file.filename() == "build.json" || checked.count(file)) continue;
            if (fs::is_directory(file, ec)) {
                problems.push_back(file.string() + ": a folder, not a file");
                continue;
            }
            checkDocument(file);
        }
    }

    // Prefabs the configuration names.
    for (auto* prefabs : vb::AssetDatabase::LoadAll<Pellow::PrefabsConfig>()) {
        const std::pair<const char*, const std::string*> fields[] = {
            {"CharacterPrefab", &prefabs->CharacterPrefab}, {"AiControllerPrefab", &prefabs->AiControllerPrefab},
            {"TireTrackPrefab", &prefabs->TireTrackPrefab}, {"EngineFirePrefab", &prefabs->EngineFirePrefab},
            {"VehicleExplode", &prefabs->VehicleExplode},   {"FlameTrail", &prefabs->FlameTrail},
            {"WendleTrack", &prefabs->WendleTrack}};
        for (auto& [field, name] : fields) {
            if (name->empty()) continue;
            std::string error;
            std::string path = vb::DataPath::Join(dataDir, "prefabs", *name, ".json", &error);
            std::string where = prefabs->path() + ": field '" + field + "': ";
            if (path.empty())
                problems.push_back(where + "prefab " + error);
            else if (!fs::is_regular_file(path, ec))
                problems.push_back(where + "no prefab file \"" + *name + ".json\"");
        }
    }

    fs::path titleData = fs::path(dataDir) / "titledata.json";
    if (fs::exists(titleData, ec)) Add(problems, Pellow::LocalPellowTitleData::Check(titleData.string()));

    // Terms: every table, and every term the code, a scene or a prefab uses, in every language.
    std::map<std::string, std::set<std::string>> tables;
    Add(problems, vb::Localization::Check(fs::path(dataDir) / "localization", &tables));
    fs::path sourceRoot = fs::path(VB_SOURCE_DATA_DIR).parent_path();
    if (fs::exists(sourceRoot / "engine/text/Localization.h", ec)) {
        auto inCode = UsedTerms::InCode(sourceRoot);
        terms.insert(terms.begin(), inCode.begin(), inCode.end());
    }
    for (auto& [code, table] : tables) {
        std::set<std::string> reported;
        for (const UsedTerm& t : terms)
            if (!table.count(t.term) && reported.insert(t.term).second)
                problems.push_back(dataDir + "/localization/" + code + ".json: no text for the term \"" + t.term +
                                   "\" (used by " + t.where + ")");
    }

    // Sounds: the bank, then every sound file; animation clips; fonts.
    Add(problems, vb::SoundManager::Check(dataDir + "/sounds/sounds.json"));
    // The WAV and font readers log their own errors, which are counted below.
    for (const fs::path& wav : FilesIn(fs::path(dataDir) / "sounds", ".wav")) vb::AudioClip::LoadWav(wav.string());
    for (const fs::path& clip : FilesIn(fs::path(dataDir) / "anim", ".json")) {
        vb::Json doc;
        std::string error;
        if (!vb::JsonFile::Read(clip.string(), doc, error)) {
            problems.push_back(error);
            continue;
        }
        if (!vb::AnimationClip::FromJson(doc, clip.stem().string(), clip.string(), &error)) problems.push_back(error);
    }
    for (const fs::path& font : FilesIn(fs::path(dataDir) / "fonts", ".ttf")) vb::Font::Load(font.string(), 16);

    vb::Engine::Reset();
    vb::Log::RemoveListener(listener);
    std::lock_guard lock(mutex);
    for (const std::string& line : logged) {
        bool known = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return line.find(p) != std::string::npos || p.find(line) != std::string::npos;
        });
        if (!known) problems.push_back(line);
    }
    return problems;
}

}  // namespace Velbrook
