#include "app/src/HeadlessRun.h"

#include "app/src/EngineSetup.h"
#include "engine/render/Renderer.h"

#include <atomic>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace Velbrook {

std::string RunSummary::ToLine() const {
    char buf[512];
    std::snprintf(buf, sizeof buf, "velbrook: %d frames, %.2f s of game time, scenes [%s], %d objects, %d errors, %d warnings",
                  frames, gameTime, scenes.c_str(), objects, errors, warnings);
    return buf;
}

RunSummary RunHeadless(const CommandLine& options) {
    RunSummary summary;
    std::atomic<int> errors{0}, warnings{0};
    int listener = vb::Log::AddListener([&](const vb::LogEntry& e) {
        if (e.level == vb::LogLevel::Error) ++errors;
        if (e.level == vb::LogLevel::Warning) ++warnings;
    });
    if (!StartEngine(options, false)) vb::Log::Error("The offscreen renderer for --screenshot could not be started");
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
    if (!options.screenshot.empty() && vb::Renderer::drawsPixels()) {
        if (vb::Renderer::CaptureToPng(options.screenshot))
            vb::Log::Info("Screenshot written to " + options.screenshot);
    }
    StopEngine();
    vb::Log::RemoveListener(listener);
    summary.errors = errors;
    summary.warnings = warnings;
    return summary;
}

}  // namespace Velbrook
