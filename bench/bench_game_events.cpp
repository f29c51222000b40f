// What one game event costs on its way out: the super properties (with the play-time write), the
// event, and two platforms behind the dispatcher (the attribution platform and the backend
// platform, logged in to a fake backend).
#include <benchmark/benchmark.h>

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
    vb::StoredSettings::UseInMemory();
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
}
// Five repetitions: the median is the figure to compare with the 0.1 ms budget.
BENCHMARK(BM_TrackedEventToTwoPlatforms)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
