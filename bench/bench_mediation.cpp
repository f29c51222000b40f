// What the advertisement mediation adds to a frame: the kit's mediation branch live over the house
// network (five waterfalls, a shown banner strip drawn on the interface) against the same frame
// without it. Headless, so the banner is laid out and collected but not rasterised.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/UIRenderer.h"
#include "hosted/HouseMediationSdk.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/monetisation/BLMax.h"
#include "kit/monetisation/BLMediation.h"
#include "kit/monetisation/BLMediationManager.h"
#include "kit/monetisation/BLUserConsent.h"

namespace {

void Reset() {
    vb::Engine::Reset();
    vb::AssetDatabase::SetDataRoot(VB_SOURCE_DATA_DIR);
    vb::SceneManager::SetDataRoot(VB_SOURCE_DATA_DIR);
    vb::StoredSettings::UseInMemory();
    Brightloop::BLUserConsent::Reset();
    vb::Engine::Module<vb::UIRenderer>();
}

vb::GameObject* Under(vb::GameObject* parent, const char* name) {
    vb::GameObject* go = vb::GameObject::Create(name);
    go->transform()->SetParent(parent->transform());
    return go;
}

void BM_FrameWithMediation(benchmark::State& state) {
    Reset();
    vb::hosted::HouseMediationSdk house;
    bool live = state.range(0) != 0;
    if (live) {
        house.Install();
        vb::GameObject* root = vb::GameObject::Create("Brightloop");
        root->AddComponent<Brightloop::BLCore>();
        Under(root, "RemoteConfig")->AddComponent<Brightloop::BLRemoteConfigManager>();
        vb::GameObject* mediation = Under(root, "Mediation");
        mediation->AddComponent<Brightloop::BLMediationManager>();
        Under(mediation, "ApplovinMax")->AddComponent<Brightloop::BLMax>();
        vb::Engine::Step();
        Brightloop::BLUserConsent::Complete();
        vb::Engine::StepFrames(10);
        Brightloop::BLMediation::ShowBanner("bench");
        vb::Engine::StepFrames(10);
        if (!Brightloop::BLMediationManager::Instance()->IsAdShowing(Brightloop::BLAdType::Banner))
            state.SkipWithError("the house banner did not show");
    }
    for (auto _ : state) vb::Engine::Step();
    Reset();
}

}  // namespace

BENCHMARK(BM_FrameWithMediation)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
