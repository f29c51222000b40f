// What the kit's analytics costs: one design event broadcast to both back ends once they have
// started, and the flush of 10,000 events held before consent (reported per event).
#include <benchmark/benchmark.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/storage/StoredSettings.h"
#include "hosted/GameAnalyticsService.h"
#include "hosted/HostedAnalytics.h"
#include "kit/analytics/BLAnalyticsManager.h"
#include "kit/analytics/BLFireBase.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"
#include "kit/analytics/BLGameAnalytics.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/monetisation/BLMediationManager.h"
#include "kit/monetisation/BLUserConsent.h"

namespace {

using namespace Brightloop;

// Hangs a new object under the parent, which gives Build the nested layout that the kit's managers
// and back ends are placed in.
vb::GameObject* Under(vb::GameObject* parent, const char* name) {
    vb::GameObject* go = vb::GameObject::Create(name);
    go->transform()->SetParent(parent->transform());
    return go;
}

// The kit's analytics branch as the prefab holds it; nothing has started.
BLGameAnalytics* Build() {
    // Build also runs inside the flush benchmark's loop, so it clears everything an earlier run
    // left: objects, stored settings, consent and the dependency check. Without the consent reset,
    // later iterations would begin with consent already given and have nothing to hold.
    vb::Engine::Reset();
    vb::AssetDatabase::SetDataRoot(VB_SOURCE_DATA_DIR);
    vb::SceneManager::SetDataRoot(VB_SOURCE_DATA_DIR);
    vb::StoredSettings::UseInMemory();
    vb::StoredSettings::DeleteAll();
    BLUserConsent::Reset();
    BLFirebaseDependencyChecker::ResetForTests();
    vb::GameObject* root = vb::GameObject::Create("Brightloop");
    root->AddComponent<BLCore>();
    Under(root, "RemoteConfig")->AddComponent<BLRemoteConfigManager>();
    Under(root, "Mediation")->AddComponent<BLMediationManager>();
    vb::GameObject* analytics = Under(root, "Analytics");
    analytics->AddComponent<BLAnalyticsManager>();
    BLGameAnalytics* ga = Under(analytics, "GameAnalytics")->AddComponent<BLGameAnalytics>();
    Under(analytics, "Firebase")->AddComponent<BLFireBase>();
    Under(root, "GameAnalyticsService")->AddComponent<vb::hosted::GameAnalyticsServiceObject>();
    // This frame runs while consent is still reset, so events sent after Build returns wait in the
    // pool until Start.
    vb::Engine::Step();
    return ga;
}

void Start() {
    BLUserConsent::Complete();
    // Consent alone is not enough, as the back ends start over frames. Callers check IsInitialized
    // afterwards instead of trusting that five were enough.
    vb::Engine::StepFrames(5);
}

void BM_DesignEventToBothBackEnds(benchmark::State& state) {
    vb::hosted::GameAnalyticsService service;
    vb::hosted::GameAnalyticsService::SetInstance(&service);
    BLGameAnalytics* ga = Build();
    Start();
    if (!ga->IsInitialized()) {
        state.SkipWithError("the game-analytics back end did not start");
        return;
    }
    // Built once outside the loop, so that making the field map is not counted as part of the
    // broadcast.
    const BLAnalytics::Fields fields{{"level", "12"}, {"result", "won"}};
    for (auto _ : state) BLAnalytics::NewDesignEvent("LevelEnd", fields, 1.0f);
    state.SetItemsProcessed(state.iterations());
    vb::hosted::GameAnalyticsService::SetInstance(nullptr);
}
BENCHMARK(BM_DesignEventToBothBackEnds);

// The flush happens once per start, so each iteration needs a new service and a newly built
// branch. Building and filling are untimed; the measured part is Start, which means the consent
// call and its five frames as well as the sending.
void BM_FlushOfHeldEvents(benchmark::State& state) {
    const int held = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        vb::hosted::GameAnalyticsService service;
        vb::hosted::GameAnalyticsService::SetInstance(&service);
        BLGameAnalytics* ga = Build();
        for (int i = 0; i < held; ++i) BLAnalytics::NewDesignEvent("Held", static_cast<float>(i));
        state.ResumeTiming();
        Start();
        state.PauseTiming();
        // Being initialised does not prove the flush: the pool must be empty too. Otherwise a
        // partial send would be reported as a fast one.
        if (!ga->IsInitialized() || !ga->PoolEvents.empty()) state.SkipWithError("the held events were not sent");
        // Withdrawn while the service is still alive, since it is a local of the loop body and is
        // destroyed when the iteration ends.
        vb::hosted::GameAnalyticsService::SetInstance(nullptr);
        state.ResumeTiming();
    }
    // Counted per event, not per flush: 3 iterations with 10,000 held report 30,000 items.
    state.SetItemsProcessed(state.iterations() * held);
}
BENCHMARK(BM_FlushOfHeldEvents)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
