// What the advertisement mediation adds to a frame: the kit's mediation branch live over the house
// network (five waterfalls, a shown banner strip on the interface) against the same frame without it.
// Arguments: live (0/1), drawn offscreen at 540x960 (0/1; headless lays the banner out but draws nothing).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/storage/StoredSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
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

// Used before and after the benchmark, so each argument pair starts from the same state and leaves
// nothing to the next. The interface module is asked for after the engine reset, so that the
// following frames have it.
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
    // Declared before the scene is built, so it is still alive when the closing Reset destroys the
    // components that use it.
    vb::hosted::HouseMediationSdk house;
    bool live = state.range(0) != 0;
    bool drawn = state.range(1) != 0;
    // Only drawn runs need a renderer. The screen and the offscreen target are given the same
    // size, so the interface is laid out for the pixels it is drawn to.
    if (drawn) {
        vb::Screen::SetSize(540, 960);
        vb::RendererOptions options;
        options.backend = vb::BackendKind::OpenGL;
        options.width = 540;
        options.height = 960;
        if (!vb::Renderer::Initialize(options)) {
            // Without a renderer there is nothing to compare, so the run is reported as skipped
            // instead of timing an undrawn frame.
            state.SkipWithError("no offscreen OpenGL");
            return;
        }
    }
    // Both frames draw an interface of their own, as a level's frame does.
    vb::GameObject* hud = vb::GameObject::Create("Hud");
    hud->AddComponent<vb::RectTransform>();
    hud->AddComponent<vb::Canvas>();
    vb::GameObject* label = vb::GameObject::Create("Label");
    label->transform()->SetParent(hud->transform(), false);
    auto* rect = label->AddComponent<vb::RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the image over its whole parent,
    // so a drawn frame fills the full canvas. The text below has a fixed 400 by 80 box instead.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    label->AddComponent<vb::Image>()->SetColor(vb::Color(0.2f, 0.3f, 0.5f, 1));
    vb::GameObject* text = vb::GameObject::Create("Text");
    text->transform()->SetParent(hud->transform(), false);
    text->AddComponent<vb::RectTransform>()->SetSizeDelta({400, 80});
    text->AddComponent<vb::Text>()->SetText("Level 12");
    if (live) {
        house.Install();
        vb::GameObject* root = vb::GameObject::Create("Brightloop");
        root->AddComponent<Brightloop::BLCore>();
        Under(root, "RemoteConfig")->AddComponent<Brightloop::BLRemoteConfigManager>();
        vb::GameObject* mediation = Under(root, "Mediation");
        mediation->AddComponent<Brightloop::BLMediationManager>();
        Under(mediation, "ApplovinMax")->AddComponent<Brightloop::BLMax>();
        // The order matters: the components start in one frame, consent then lets the network
        // begin, and ten frames give it time to have a banner ready before one is asked for. Ten
        // more let it appear.
        vb::Engine::Step();
        Brightloop::BLUserConsent::Complete();
        vb::Engine::StepFrames(10);
        Brightloop::BLMediation::ShowBanner("bench");
        vb::Engine::StepFrames(10);
        // A live run without its banner would look cheaper than it is. Once the error is set the
        // timed loop runs no iterations, but the cleanup after it still happens.
        if (!Brightloop::BLMediationManager::Instance()->IsAdShowing(Brightloop::BLAdType::Banner))
            state.SkipWithError("the house banner did not show");
    }
    for (auto _ : state) vb::Engine::Step();
    // The scene goes first, while the renderer it was drawn with still exists.
    Reset();
    if (drawn) vb::Renderer::Shutdown();
}

}  // namespace

// Each pair is live, then drawn. Compare runs with the same second value: {1, 0} less {0, 0} is
// the cost of mediation with layout only, and {1, 1} less {0, 1} is the cost with drawing.
BENCHMARK(BM_FrameWithMediation)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
