// Cost of the tween manager's frame with many tweens playing.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

namespace {

// 1,000 float tweens, endless yoyo so that none finishes during the run.
void BM_UpdateFloatTweens(benchmark::State& state) {
    vb::Engine::Reset();
    auto& manager = vb::Engine::Module<vb::TweenManager>();
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    for (float& v : values)
        vb::Tween::ToField(v, 1.0f, 2.0f)->SetEase(vb::Ease::InOutSine).SetLoops(-1, vb::LoopType::Yoyo);
    vb::Engine::Step();
    for (auto _ : state) {
        manager.Update();
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    vb::Engine::Reset();
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(1000);

// 1,000 transforms moving: the tween plus the transform's world update.
void BM_UpdateMoveTweens(benchmark::State& state) {
    vb::Engine::Reset();
    auto& manager = vb::Engine::Module<vb::TweenManager>();
    for (int i = 0; i < state.range(0); ++i) {
        auto* go = vb::GameObject::Create("Mover");
        vb::DOMove(go->transform(), vb::Vector3(1, 2, 3), 2.0f)->SetLoops(-1, vb::LoopType::Yoyo);
    }
    vb::Engine::Step();
    for (auto _ : state) manager.Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    vb::Engine::Reset();
}
BENCHMARK(BM_UpdateMoveTweens)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
