// What one game event costs on its way out: the super properties (with the play-time write), the
// event, and two platforms behind the dispatcher (the attribution platform and the backend
// platform, logged in to a fake backend). And what analytics adds to the bot's heaviest frame: the
// game's own start-up and three levels with every player tracked, each frame's events sent again
// through the same path afterwards and timed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/src/Autoplay.h"
#include "app/src/CommandLine.h"
#include "app/src/EngineSetup.h"
#include "engine/core/Time.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/time/TimeTracker.h"
#include "hosted/AttributionSdk.h"
#include "hosted/FakeGameBackend.h"
#include "kit/monetisation/BLUserConsent.h"
#include "liveops/Analytics.h"
#include "liveops/AnalyticsConfig.h"
#include "liveops/AnalyticsPlatformAdjust.h"
#include "liveops/AnalyticsPlatformPlayfab.h"
#include "liveops/AnalyticsService.h"

namespace {

using namespace Pellow;

void BM_TrackedEventToTwoPlatforms(benchmark::State& state) {
    vb::Engine::Reset();
    vb::AssetDatabase::SetDataRoot(VB_SOURCE_DATA_DIR);
    vb::SceneManager::SetDataRoot(VB_SOURCE_DATA_DIR);
    // 0: settings in memory; 1: the game's settings database in a file, as a player's device has it.
    const bool onDisk = state.range(0) == 1;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vb-bench-event-db-" + std::to_string(::getpid()));
    vb::StoredSettings::UseInMemory();
    if (onDisk) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        if (!vb::StoredSettings::Open(dir / "settings.db")) {
            state.SkipWithError("the settings database did not open");
            return;
        }
    }
    Brightloop::BLUserConsent::Reset();
    vb::hosted::FakeAttributionSdk sdk;
    vb::hosted::FakeGameBackend backend;
    backend.Install();
    AnalyticsConfig* config = ConfigFinder::Instance() ? ConfigFinder::Instance()->AnalyticsConfig() : nullptr;
    if (config) config->SetTrackEveryone(true);
    AnalyticsPlatformPlayfab::SetDeviceReachable(true);
    vb::GameObject* go = vb::GameObject::Create("Services");
    go->AddComponent<TimeTracker>();
    go->AddComponent<AnalyticsPlatformAdjust>();
    go->AddComponent<AnalyticsPlatformPlayfab>();
    go->AddComponent<Analytics>();
    go->AddComponent<AnalyticsValueStore>();
    go->AddComponent<AnalyticsService>();
    vb::Engine::Step();
    // The player agreed to analytics: the backend platform logs in (its answer comes a frame later).
    Brightloop::BLUserConsent::SetFullConsent(true);
    Brightloop::BLUserConsent::Complete();
    vb::Engine::StepFrames(3);
    double backendCalls = 0;
    for (auto _ : state) {
        AnalyticsService::TrackJumped(true, 30.0f, 31.0f);
        // The fake keeps every call; it is not what is measured.
        state.PauseTiming();
        backendCalls += static_cast<double>(backend.calls.size());
        backend.calls.clear();
        state.ResumeTiming();
    }
    // One per event once the backend platform is logged in: the write (no game controller here, so no
    // statistics).
    state.counters["backend_calls_per_event"] = backendCalls / static_cast<double>(state.iterations());
    if (config) config->SetTrackEveryone(false);
    AnalyticsPlatformPlayfab::SetDeviceReachable(false);
    vb::Engine::Reset();
    vb::hosted::GameBackend::SetInstance(nullptr);
    if (onDisk) {
        vb::StoredSettings::UseInMemory();
        std::filesystem::remove_all(dir);
    }
}
// Five repetitions: the median is the figure to compare with the 0.1 ms budget.
BENCHMARK(BM_TrackedEventToTwoPlatforms)
    ->ArgName("settings_file")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The events of each frame, as the game handed them to the dispatcher.
class FrameEvents : public AnalyticsPlatform {
public:
    struct Event {
        std::string name;
        bool hasProperties;
        AnalyticsProperties properties;
    };
    void SetNickname(const std::string&) override {}
    void SetSuperProperties(const AnalyticsProperties&) override {}
    void TrackEvent(const std::string& name, const AnalyticsProperties* properties) override {
        if (!recording) return;
        frames[vb::Time::frameCount()].push_back({name, properties != nullptr, properties ? *properties : AnalyticsProperties{}});
    }
    bool recording = true;
    std::map<int64_t, std::vector<Event>> frames;
};

void BM_BotFramesAnalytics(benchmark::State& state) {
    namespace fs = std::filesystem;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        Velbrook::CommandLine options;
        options.headless = true;
        options.dataDir = VB_SOURCE_DATA_DIR;
        options.autoplay = true;
        options.autoplayLevels = 3;
        const fs::path save = fs::temp_directory_path() / ("vb-bench-events-" + std::to_string(::getpid()));
        fs::remove_all(save);
        options.saveDir = save.string();
        Brightloop::BLFirebaseDependencyChecker::ResetForTests();
        if (!Velbrook::StartEngine(options, false)) {
            state.SkipWithError("the game did not start");
            return;
        }
        // Both platforms at work: the backend platform writes to a logged-in fake backend.
        vb::hosted::FakeAttributionSdk sdk;
        vb::hosted::FakeGameBackend backend;
        backend.loggedIn = true;
        backend.Install();
        AnalyticsConfig* config = ConfigFinder::Instance() ? ConfigFinder::Instance()->AnalyticsConfig() : nullptr;
        if (config) config->SetTrackEveryone(true);
        FrameEvents recorder;
        Analytics::AddListeningPlatform(&recorder);
        vb::SceneManager::LoadSceneAsync(vb::SceneManager::GetSceneNameByBuildIndex(0));
        Velbrook::Autoplay bot(options.autoplayMedal, options.autoplayLevels);
        double slowestFrame = 0;
        for (int i = 0; i < 3 * 7200 && !bot.finished(); ++i) {
            bot.BeforeFrame();
            Brightloop::BLUserConsent::GdprStatus().AnalyticsAccepted = true;
            const auto t0 = Clock::now();
            vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
            slowestFrame = std::max(slowestFrame, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        const bool played = bot.finished() && !bot.gaveUp();
        // Each frame's events again, through the service's push of the super properties (with the
        // play-time write), the dispatcher and every platform; the best of five tries per frame.
        recorder.recording = false;
        const size_t writesBefore = backend.calls.size();
        double heaviest = 0, total = 0;
        size_t events = 0, busiest = 0;
        for (const auto& [frame, batch] : recorder.frames) {
            double best = 1e9;
            for (int attempt = 0; attempt < 5; ++attempt) {
                const auto t0 = Clock::now();
                for (const FrameEvents::Event& e : batch) {
                    if (e.hasProperties)
                        AnalyticsService::Track(e.name, e.properties);
                    else
                        AnalyticsService::Track(e.name, {});
                }
                best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
            heaviest = std::max(heaviest, best);
            total += best;
            events += batch.size();
            busiest = std::max(busiest, batch.size());
        }
        const size_t writes = backend.calls.size() - writesBefore;
        Analytics::RemoveListeningPlatform(&recorder);
        if (config) config->SetTrackEveryone(false);
        Velbrook::StopEngine();
        vb::hosted::GameBackend::SetInstance(nullptr);
        fs::remove_all(save);
        if (!played || recorder.frames.empty()) {
            state.SkipWithError("the bot did not play its three levels");
            return;
        }
        state.SetIterationTime(heaviest / 1000.0);
        state.counters["heaviest_frame_analytics_ms"] = heaviest;
        state.counters["analytics_ms_per_event"] = events ? total / static_cast<double>(events) : 0;
        state.counters["frames_with_events"] = static_cast<double>(recorder.frames.size());
        state.counters["events"] = static_cast<double>(events);
        state.counters["most_events_in_a_frame"] = static_cast<double>(busiest);
        state.counters["backend_calls_replayed"] = static_cast<double>(writes);
        state.counters["slowest_bot_frame_ms"] = slowestFrame;
        state.counters["frame_budget_ms"] = 1000.0 / 60.0;
    }
}
// The figure is the heaviest frame's analytics time, against the 16.7 ms of a frame.
BENCHMARK(BM_BotFramesAnalytics)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
