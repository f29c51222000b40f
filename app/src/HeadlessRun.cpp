#include "app/src/HeadlessRun.h"

#include "app/src/AttemptTrace.h"
#include "app/src/Autoplay.h"
#include "app/src/EngineSetup.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace Velbrook {

std::string RunSummary::ToLine() const {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "velbrook: %d frames, %.2f s of game time, scenes [%s], %d objects, %d errors, %d warnings, "
                  "peak memory %.0f MB",
                  frames, gameTime, scenes.c_str(), objects, errors, warnings, peakMemoryMb);
    return buf;
}

namespace {
// The high-water mark of this program's resident memory. Unlike getrusage's, it starts with this
// program: a process started from a big one (a benchmark) does not inherit its parent's peak.
double PeakResidentMb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(status);
    return static_cast<double>(kb) / 1024.0;
}
}  // namespace

CommandLine DemoOptions(CommandLine options, std::string& madeSaveDir) {
    madeSaveDir.clear();
    options.headless = true;
    options.autoplay = true;
    if (options.autoplayLevels < 0) options.autoplayLevels = DemoLevels;
    if (options.saveDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velbrook-demo-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            options.saveDir = pattern;
            madeSaveDir = pattern;
        } else {
            vb::Log::Warning("No save folder could be made for the demo; it plays on the stored settings");
        }
    }
    return options;
}

RunSummary RunHeadless(const CommandLine& options) {
    RunSummary summary;
    std::atomic<int> errors{0}, warnings{0};
    int listener = vb::Log::AddListener([&](const vb::LogEntry& e) {
        if (e.level == vb::LogLevel::Error) ++errors;
        if (e.level == vb::LogLevel::Warning) ++warnings;
    });
    bool started = StartEngine(options, false);
    if (!started && !StartupRefused()) vb::Log::Error("The offscreen renderer for --screenshot could not be started");
    std::string first = StartupRefused() ? "" : vb::SceneManager::GetSceneNameByBuildIndex(0);
    if (StartupRefused()) {
        // Nothing runs on damaged configuration; the errors are logged.
    } else if (first.empty())
        vb::Log::Error(vb::Application::dataPath() + "/scenes/build.json: field 'scenes': no scene to start with");
    else
        vb::SceneManager::LoadSceneAsync(first);
    // Each level's first attempt, step by step, for comparing runs (a level plays the same whatever
    // came before it).
    // VB_ATTEMPT_TRACE_STEPS traces more steps than the first 120 (a whole flight, to find where two differ).
    if (const char* trace = std::getenv("VB_ATTEMPT_TRACE")) {
        const char* steps = std::getenv("VB_ATTEMPT_TRACE_STEPS");
        const char* bodies = std::getenv("VB_ATTEMPT_TRACE_BODIES");  // "1", or the key of the one level
        if (!vb::Engine::Module<AttemptTrace>().Open(trace, steps ? std::max(1, std::atoi(steps)) : 120, bodies != nullptr,
                                                     bodies && std::string(bodies) != "1" ? bodies : ""))
            vb::Log::Error(std::string("The attempt trace cannot be written to ") + trace);
    }
    std::unique_ptr<Autoplay> bot;
    if (options.autoplay) {
        bot = std::make_unique<Autoplay>(options.autoplayMedal, options.autoplayLevels);
        // The figure's flights in the log, for tuning levels.
        bot->SetTrace(std::getenv("VB_AUTOPLAY_TRACE") != nullptr);
    }
    // The bot stops the run when it is done; the frame limit guards a level it cannot finish
    // (an hour of play, or two minutes a level when it is asked for more levels than an hour holds;
    // each bonus level taken on the way, which the levels asked for do not count, adds two minutes).
    constexpr int kHour = 60 * 60 * 60, kPerLevel = 60 * 60 * 2;
    int botFrames = options.autoplayLevels > kHour / kPerLevel ? options.autoplayLevels * kPerLevel : kHour;
    int frames = StartupRefused() ? 0 : options.frames >= 0 ? options.frames : bot ? botFrames : 600;
    auto limit = [&] { return bot && options.frames < 0 ? frames + bot->detourLevels() * kPerLevel : frames; };
    for (int i = 0; i < limit() && !vb::Engine::quitRequested(); ++i) {
        if (bot) {
            bot->BeforeFrame();
            if (bot->finished()) break;
        }
        vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
        ++summary.frames;
    }
    if (bot) {
        for (const LevelReport& r : bot->reports()) summary.autoplayLines.push_back(r.ToLine());
        summary.autoplayFinished = bot->finished() && !bot->gaveUp();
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
    summary.peakMemoryMb = PeakResidentMb();
    StopEngine();
    vb::Log::RemoveListener(listener);
    summary.errors = errors;
    summary.warnings = warnings;
    return summary;
}

}  // namespace Velbrook
