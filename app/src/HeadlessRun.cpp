#include "app/src/HeadlessRun.h"

#include <atomic>
#include <cstdio>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/StoredSettings.h"
#include "engine/text/Localization.h"

namespace Velbrook {

std::string RunSummary::ToLine() const {
    char buf[512];
    std::snprintf(buf, sizeof buf, "velbrook: %d frames, %.2f s of game time, scenes [%s], %d objects, %d errors, %d warnings",
                  frames, gameTime, scenes.c_str(), objects, errors, warnings);
    return buf;
}

void StartEngine(const CommandLine& options, bool headless) {
    vb::Application::Options app;
    app.dataDir = options.dataDir;
    app.saveDir = options.saveDir;
    app.headless = headless;
    app.developer = options.developer;
    vb::Application::Configure(app);
    std::filesystem::path save = vb::Application::persistentDataPath();
    if (!vb::StoredSettings::Open(save / "settings.db"))
        vb::Log::Warning("Stored settings could not be opened in " + save.string() + "; this run keeps them in memory");
    vb::Localization::Load(vb::Application::dataPath() + "/localization");
    vb::Random::InitState(options.seed);
}

RunSummary RunHeadless(const CommandLine& options) {
    RunSummary summary;
    std::atomic<int> errors{0}, warnings{0};
    int listener = vb::Log::AddListener([&](const vb::LogEntry& e) {
        if (e.level == vb::LogLevel::Error) ++errors;
        if (e.level == vb::LogLevel::Warning) ++warnings;
    });
    StartEngine(options, true);
    std::string first = vb::SceneManager::GetSceneNameByBuildIndex(0);
    if (first.empty())
        vb::Log::Error(vb::Application::dataPath() + "/scenes/build.json: field 'scenes': no scene to start with");
    else
        vb::SceneManager::LoadSceneAsync(first);
    int frames = options.frames >= 0 ? options.frames : 600;
    for (int i = 0; i < frames && !vb::Engine::quitRequested(); ++i) {
        vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
        ++summary.frames;
    }
    summary.gameTime = vb::Time::time();
    for (vb::Scene* s : vb::SceneManager::loadedScenes()) {
        if (!summary.scenes.empty()) summary.scenes += ", ";
        summary.scenes += s->name();
        for (vb::GameObject* root : s->GetRootGameObjects())
            root->Visit([&](vb::GameObject*) {
                ++summary.objects;
                return true;
            });
    }
    vb::StoredSettings::Save();
    vb::Engine::Reset();
    vb::Log::RemoveListener(listener);
    summary.errors = errors;
    summary.warnings = warnings;
    return summary;
}

}  // namespace Velbrook
