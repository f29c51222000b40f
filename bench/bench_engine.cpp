// Cost of the engine loop itself: one frame over many objects that each have a per-frame component.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {

class Spinner : public vb::Component {
public:
    float angle = 0;
    void Update() override {
        // Scaled by the frame time, so the speed is 90 degrees a second: a 0.02 s frame turns it
        // by 1.8 degrees.
        angle += 90.0f * vb::Time::deltaTime();
        transform()->SetLocalRotation(vb::Quaternion::Euler(0, angle, 0));
    }
};

// Does next to nothing, so its frame shows the cost of calling Update; what Spinner's frame takes
// beyond that is mostly the rotation work.
class Idle : public vb::Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

template <class T> void Frame(benchmark::State& state) {
    vb::Engine::Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) vb::GameObject::Create("Object")->AddComponent<T>();
    // An untimed first frame keeps the components' start-up out of the measurement.
    vb::Engine::Step();
    for (auto _ : state) vb::Engine::Step();
    // Counts component updates, not frames: 50 frames over 1,000 objects are 50,000 items.
    state.SetItemsProcessed(state.iterations() * count);
    vb::Engine::Reset();
}

void BM_FrameWithIdleComponents(benchmark::State& state) { Frame<Idle>(state); }
void BM_FrameWithSpinningObjects(benchmark::State& state) { Frame<Spinner>(state); }

void BM_EmptyFrame(benchmark::State& state) {
    vb::Engine::Reset();
    for (auto _ : state) vb::Engine::Step();
}

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000);
BENCHMARK(BM_FrameWithSpinningObjects)->Arg(1000);
BENCHMARK_MAIN();
