// Cost of resuming many routines each frame.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

namespace {

vb::Routine EveryFrame(int* counter) {
    for (;;) {
        ++*counter;
        co_await vb::WaitForNextFrame();
    }
}

vb::Routine TimedWait(int* counter) {
    for (;;) {
        ++*counter;
        co_await vb::WaitForSeconds(0.0f);
    }
}

// Each frame resumes all of them: one BeginFrame and one routine pass per iteration.
template <vb::Routine (*Body)(int*)> void BM_ResumeRoutines(benchmark::State& state) {
    vb::Engine::Reset();
    auto& scheduler = vb::Engine::Module<vb::RoutineScheduler>();
    auto* owner = vb::GameObject::Create("Owner")->AddComponent<vb::Component>();
    int counter = 0;
    for (int i = 0; i < state.range(0); ++i) vb::StartRoutine(owner, Body(&counter));
    for (auto _ : state) {
        scheduler.BeginFrame();
        scheduler.Update();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    vb::Engine::Reset();
}
BENCHMARK_TEMPLATE(BM_ResumeRoutines, EveryFrame)->Arg(1000);
BENCHMARK_TEMPLATE(BM_ResumeRoutines, TimedWait)->Arg(1000);

// A whole headless frame with 1,000 routines, for the loop's overhead around them.
void BM_FrameWithRoutines(benchmark::State& state) {
    vb::Engine::Reset();
    auto* owner = vb::GameObject::Create("Owner")->AddComponent<vb::Component>();
    int counter = 0;
    for (int i = 0; i < state.range(0); ++i) vb::StartRoutine(owner, EveryFrame(&counter));
    for (auto _ : state) vb::Engine::Step();
    benchmark::DoNotOptimize(counter);
    vb::Engine::Reset();
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
