// Cost of the ragdoll figure: one engine frame (one physics step of 1/60 s, animation, mapping) with
// figures whose puppets are active, standing on a ground box and falling over onto it.
#include <benchmark/benchmark.h>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/puppet/Puppet.h"

namespace {

void SetUpFigures(int count) {
    vb::Engine::Reset();
    vb::AssetDatabase::SetDataRoot(VB_SOURCE_DATA_DIR);
    vb::SceneManager::SetDataRoot(VB_SOURCE_DATA_DIR);
    vb::Time::SetFixedDeltaTime(1.0f / 60.0f);
    vb::GameObject* ground = vb::GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<vb::BoxCollider>()->SetSize({200, 1, 200});
    std::vector<vb::Puppet*> puppets;
    for (int i = 0; i < count; ++i) {
        vb::GameObject* figure = vb::SceneFile::InstantiatePrefab("Humanoid");
        figure->transform()->SetPosition({static_cast<float>(i % 10) * 2.0f, 0, static_cast<float>(i / 10) * 2.0f});
        puppets.push_back(figure->GetComponentInChildren<vb::Puppet>());
    }
    vb::Engine::Step();
    for (vb::Puppet* p : puppets) {
        p->SetMode(vb::PuppetMode::Active);
        p->SetMuscleSpring(1000);
        p->SetPinWeight(0);
        p->SetMappingWeight(1);
    }
}

void BM_PuppetFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    SetUpFigures(count);
    int frames = 0;
    for (auto _ : state) {
        vb::Engine::Step();
        // Start over now and then so that the figures keep falling instead of lying still.
        if (++frames % 240 == 0) {
            state.PauseTiming();
            SetUpFigures(count);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    vb::Engine::Reset();
    vb::Time::SetFixedDeltaTime(0.02f);
}
BENCHMARK(BM_PuppetFrame)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
