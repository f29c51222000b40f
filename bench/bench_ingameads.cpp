// What in-game advertisement surfaces add to a frame: three surfaces configured "3124" over the house
// networks (digit 1 a camera-measured board, 4 an immersive board, 2 and 3 plain placements), the
// placeholders loaded and shown and readiness checked every second, against the same frame without
// the in-game branch. Argument: live (0/1). Goal: under 0.05 ms a frame added.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/storage/StoredSettings.h"
#include "hosted/HouseAdvertySdk.h"
#include "hosted/HouseImmersiveAdsSdk.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/ingameads/BLAdverty.h"
#include "kit/ingameads/BLAdvertyPlacement.h"
#include "kit/ingameads/BLGoogleImmersiveAd3DPlacement.h"
#include "kit/ingameads/BLGoogleImmersiveAdSizer3D.h"
#include "kit/ingameads/BLGoogleImmersiveAds.h"
#include "kit/ingameads/BLIGAdPlacementWithRemoteConfig.h"
#include "kit/ingameads/BLIGAdsManager.h"
#include "kit/monetisation/BLUserConsent.h"

namespace {

// The parent is dereferenced unchecked, so it must not be null. Returning the child lets callers
// chain AddComponent on it or hang further children below it.
vb::GameObject* Under(vb::GameObject* parent, const std::string& name) {
    vb::GameObject* go = vb::GameObject::Create(name);
    go->transform()->SetParent(parent->transform());
    return go;
}

// One surface: a placement object per digit 1 to 4.
void Surface(int n) {
    vb::GameObject* go = vb::GameObject::Create("Surface" + std::to_string(n));
    // Kept inactive until the last statement, so the chooser's four placement fields, the aspect
    // ratio and the ad unit id are all set before the finished tree is activated in one go.
    go->SetActive(false);
    auto* chooser = go->AddComponent<Brightloop::BLIGAdPlacementWithRemoteConfig>();
    vb::GameObject* adverty = Under(go, "Adverty");
    adverty->AddComponent<Brightloop::BLAdvertyPlacement>();
    vb::GameObject* immersive = Under(go, "Immersive");
    immersive->AddComponent<Brightloop::BLGoogleImmersiveAdSizer3D>()->AdAspectRatio =
        Brightloop::BLGoogleAdAspectRatio::Type::Ratio_16x5;
    immersive->AddComponent<Brightloop::BLGoogleImmersiveAd3DPlacement>()->androidAdUnitId = "house-immersive";
    chooser->advertyPlacement = adverty;
    // Digits 2 and 3 get bare child objects without components of their own; they stand in as
    // something the chooser can show.
    chooser->anzuPlacement = Under(go, "Plain2");
    chooser->gadsmePlacement = Under(go, "Plain3");
    chooser->googleNativePlacement = immersive;
    go->SetActive(true);
}

// Builds the whole scene anew on each call, because the library may call the function several
// times while it settles on an iteration count. Set-up, warm-up and the surface check all run
// before the timed loop, so they don't count towards the frame time.
void BM_FrameWithInGameAds(benchmark::State& state) {
    vb::Engine::Reset();
    vb::AssetDatabase::SetDataRoot(VB_SOURCE_DATA_DIR);
    vb::SceneManager::SetDataRoot(VB_SOURCE_DATA_DIR);
    vb::StoredSettings::UseInMemory();
    Brightloop::BLUserConsent::Reset();
    // Both are locals, installed only in the live case. They stay in scope until the function
    // returns, so they outlive the engine reset at its end.
    vb::hosted::HouseImmersiveAdsSdk immersive;
    vb::hosted::HouseAdvertySdk adverty;
    bool live = state.range(0) != 0;
    vb::GameObject* root = vb::GameObject::Create("Brightloop");
    root->AddComponent<Brightloop::BLCore>();
    Under(root, "RemoteConfig")->AddComponent<Brightloop::BLRemoteConfigManager>();
    // These 40 objects are created in both cases, so the baseline frame has the same scene to step
    // and the difference comes from the live branch alone.
    for (int i = 0; i < 40; ++i) Under(root, "Scenery" + std::to_string(i));
    if (live) {
        immersive.Install();
        adverty.Install();
        vb::GameObject* manager = Under(root, "InGameAds");
        manager->AddComponent<Brightloop::BLIGAdsManager>();
        // Overridden once the manager has registered its defaults.
        Brightloop::BLRemoteConfig::OverrideDefaultValue("InGameAdsConfig", Brightloop::BLRemoteValue(std::string("3124")));
        Brightloop::BLRemoteConfig::OverrideDefaultValue("InGameAdsBackfillRefreshRate", Brightloop::BLRemoteValue(int32_t{1}));
        Under(manager, "GoogleImmersiveAds")->AddComponent<Brightloop::BLGoogleImmersiveAds>();
        vb::GameObject* advertyObject = Under(manager, "Adverty");
        advertyObject->AddComponent<Brightloop::BLAdvertyLoader>();
        advertyObject->AddComponent<Brightloop::BLAdverty>();
        for (int i = 0; i < 3; ++i) Surface(i);
    }
    vb::Engine::Step();
    // Raised by hand after one frame has run with the surfaces in place; consent is completed only
    // after this.
    Brightloop::BLRemoteConfig::Callbacks().OnInitialized.Invoke(true);  // the surfaces read their configuration
    Brightloop::BLUserConsent::Complete();
    vb::Engine::StepFrames(120);  // placeholders loaded, shown, first checks done
    // A live run whose surfaces show nothing would measure nothing.
    int shown = 0, ready = 0;
    for (auto* chooser : vb::GameObject::FindObjectsOfType<Brightloop::BLIGAdPlacementWithRemoteConfig>()) {
        vb::GameObject* active = chooser->ActivePlacement();
        // The null test comes first, so a chooser with no active placement adds 0 instead of being
        // dereferenced. Without the live branch no chooser is created here and both counts stay 0.
        shown += active && active->activeInHierarchy();
        ready += active && Brightloop::BLIGAdPlacementWithRemoteConfig::IsAdReady(active->GetInstanceID());
    }
    state.counters["surfaces_shown"] = shown;
    state.counters["surfaces_ready"] = ready;
    // Only the shown count decides; readiness is merely reported. After an error the loop below
    // runs no iterations, but the clean-up after it still does.
    if (live && shown != 3) state.SkipWithError("the surfaces show no placement");
    for (auto _ : state) vb::Engine::Step();
    // Both instance pointers are cleared before the locals go out of scope, so no later run finds
    // a pointer to a destroyed object.
    vb::hosted::ImmersiveAdsSdk::SetInstance(nullptr);
    vb::hosted::AdvertySdk::SetInstance(nullptr);
    vb::Engine::Reset();
}

BENCHMARK(BM_FrameWithInGameAds)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
