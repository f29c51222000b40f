// Offscreen frame time at 1280x720 and at 540x960 (a phone held upright) on whatever OpenGL the machine has (llvmpipe in CI): a scene of
// 500 lit objects, and the same scene with four extra cameras drawing into render textures first
// (what portal screens cost), and the scene on a ground plane without sun shadows, with hard ones
// and with soft ones (what the shadow map costs). The floor of a frame on this rasteriser: one that only
// clears the screen (sky) and is read back, and one that also covers the screen once with a lit,
// shadowed surface (every pixel shaded once, no overdraw), at 540x960 and 1080x1920. Prints the medians
// and their ratios after the runs.
// Beside the wall time, every thread's CPU time a frame (the rasteriser's workers included): the
// frame's work, which a busy machine stretches in wall time but not in this figure.
// Run with SDL_VIDEODRIVER=offscreen when there is no display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <utility>
#include <vector>

#include "bench/BenchStats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace {

using namespace vb;

// Frame times in milliseconds, per frame size.
using Size = std::pair<int, int>;
std::map<Size, std::vector<double>> gPlain, gPortals, gGround, gHard, gSoft, gClear, gCover;
std::map<Size, std::vector<double>> gClearWork, gCoverWork;  // all threads' CPU milliseconds

double ProcessCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
constexpr int kScreenLayer = 8;

void BuildScene(int portalCameras, bool ground = false, LightShadows shadows = LightShadows::None) {
    Engine::Reset();
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(20);
    RenderSettings::SetFogEndDistance(80);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    Light* light = sun->AddComponent<Light>();
    light->SetShadows(shadows);
    light->SetShadowStrength(0.6f);
    if (ground) {
        GameObject* plane = Primitive::Create(PrimitiveType::Plane);
        plane->transform()->SetPosition({0, 0, 15});
        plane->transform()->SetLocalScale({5, 1, 4});
    }
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition({0, 12, -22});
    eye->transform()->LookAt({0, 0, 8});
    eye->AddComponent<Camera>();
    // 25 x 20 objects, all in view, with a handful of materials as a level has.
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 8; ++i) {
        auto m = std::make_shared<Material>("Standard");
        m->SetColor(Color(0.3f + 0.09f * i, 0.8f - 0.07f * i, 0.5f, 1));
        materials.push_back(m);
    }
    for (int i = 0; i < 500; ++i) {
        GameObject* go = Primitive::Create(i % 3 == 0 ? PrimitiveType::Sphere : PrimitiveType::Cube);
        go->GetComponent<MeshRenderer>()->SetMaterial(materials[i % materials.size()]);
        go->transform()->SetPosition({(i % 25 - 12) * 1.6f, 0.5f, (i / 25) * 1.6f});
    }
    for (int p = 0; p < portalCameras; ++p) {
        auto rt = std::make_shared<RenderTexture>(512, 512, 24);
        GameObject* camObject = GameObject::Create("Portal Camera");
        camObject->transform()->SetPosition({-15.0f + 10.0f * p, 6, 40});
        camObject->transform()->LookAt({0, 0, 15});
        Camera* cam = camObject->AddComponent<Camera>();
        cam->SetTargetTexture(rt);
        cam->SetDepth(-1);
        cam->SetCullingMask(~(1 << kScreenLayer));  // portal cameras never see the screens
        GameObject* screen = Primitive::Create(PrimitiveType::Quad);
        auto m = std::make_shared<Material>("Portal/Screen");
        m->SetMainTexture(rt);
        screen->GetComponent<MeshRenderer>()->SetMaterial(m);
        screen->transform()->SetPosition({-9.0f + 6.0f * p, 4, 2});
        screen->transform()->SetLocalScale({4, 4, 1});
        screen->SetLayer(kScreenLayer);
    }
    Engine::StepFrames(3);  // uploads and first-use costs out of the way
}

// A camera looking straight down at a plane that fills its view (with a cube on it casting a shadow
// when `cover`), or at nothing.
void BuildFloor(bool cover) {
    Engine::Reset();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    Light* light = sun->AddComponent<Light>();
    light->SetShadows(cover ? LightShadows::Hard : LightShadows::None);
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition({0, 10, 0});
    eye->transform()->SetEulerAngles({90, 0, 0});  // straight down
    eye->AddComponent<Camera>();
    if (cover) {
        GameObject* plane = Primitive::Create(PrimitiveType::Plane);
        plane->transform()->SetLocalScale({10, 1, 10});  // 100 x 100 units, far wider than the view
        GameObject* cube = Primitive::Create(PrimitiveType::Cube);
        cube->transform()->SetPosition({0, 0.5f, 0});
    }
    Engine::StepFrames(3);
}

// Arguments: width, height.
void RunFrames(benchmark::State& state, int portalCameras, std::map<Size, std::vector<double>>& results,
               bool ground = false, LightShadows shadows = LightShadows::None,
               std::map<Size, std::vector<double>>* workResults = nullptr) {
    RendererOptions o;
    o.backend = BackendKind::OpenGL;
    o.width = static_cast<int>(state.range(0));
    o.height = static_cast<int>(state.range(1));
    std::vector<double>& times = results[{o.width, o.height}];
    std::vector<double> ownWork;
    std::vector<double>& work = workResults ? (*workResults)[{o.width, o.height}] : ownWork;
    bool ready = Renderer::drawsPixels() && Screen::width() == o.width && Screen::height() == o.height;
    // Another size: the old context goes first, so that the new one is the one drawn with.
    if (!ready) Renderer::Shutdown();
    if (!ready && !Renderer::Initialize(o)) {
        state.SkipWithError("no OpenGL context (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    if (portalCameras < 0) BuildFloor(ground);
    else BuildScene(portalCameras, ground, shadows);
    const size_t first = work.size();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        double w0 = ProcessCpuMilliseconds();
        Engine::Step();
        // Reading a pixel waits for the rasteriser, so the time is the whole frame's.
        benchmark::DoNotOptimize(Renderer::ReadScreenPixel(0, 0));
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        work.push_back(ProcessCpuMilliseconds() - w0);
    }
    state.counters["drawCalls"] = Renderer::lastFrameStats().drawCalls;
    state.counters["all_threads_cpu_median_ms"] =
        vb::bench::Median(std::vector<double>(work.begin() + static_cast<std::ptrdiff_t>(first), work.end()));
}

void BM_Frame500Lit(benchmark::State& state) { RunFrames(state, 0, gPlain); }
void BM_Frame500LitWith4PortalCameras(benchmark::State& state) { RunFrames(state, 4, gPortals); }
void BM_Frame500LitOnGround(benchmark::State& state) { RunFrames(state, 0, gGround, true); }
void BM_Frame500LitOnGroundHardShadows(benchmark::State& state) {
    RunFrames(state, 0, gHard, true, LightShadows::Hard);
}
void BM_Frame500LitOnGroundSoftShadows(benchmark::State& state) {
    RunFrames(state, 0, gSoft, true, LightShadows::Soft);
}
void BM_FloorClearOnly(benchmark::State& state) { RunFrames(state, -1, gClear, false, LightShadows::None, &gClearWork); }
void BM_FloorOneLitShadowedCover(benchmark::State& state) {
    RunFrames(state, -1, gCover, true, LightShadows::None, &gCoverWork);
}
BENCHMARK(BM_FloorClearOnly)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FloorOneLitShadowedCover)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Frame500Lit)->Args({1280, 720})->Args({540, 960})->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Frame500LitWith4PortalCameras)->Args({1280, 720})->Args({540, 960})->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Frame500LitOnGround)->Args({1280, 720})->Args({540, 960})->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Frame500LitOnGroundHardShadows)->Args({1280, 720})->Args({540, 960})->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Frame500LitOnGroundSoftShadows)->Args({1280, 720})->Args({540, 960})->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

using vb::bench::Median;

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const Size& size : {Size{1280, 720}, Size{540, 960}}) {
        double plain = Median(gPlain[size]), portals = Median(gPortals[size]);
        if (plain > 0)
            std::printf("%dx%d median frame: plain %.2f ms (%.0f fps), with 4 portal cameras %.2f ms (%.0f fps), "
                        "ratio %.2f\n",
                        size.first, size.second, plain, 1000.0 / plain, portals, portals > 0 ? 1000.0 / portals : 0.0,
                        portals / plain);
        double ground = Median(gGround[size]), hard = Median(gHard[size]), soft = Median(gSoft[size]);
        if (ground > 0)
            std::printf("%dx%d median frame on ground: no shadows %.2f ms (%.0f fps), hard %.2f ms (%.0f fps, x%.2f), "
                        "soft %.2f ms (%.0f fps, x%.2f)\n",
                        size.first, size.second, ground, 1000.0 / ground, hard, hard > 0 ? 1000.0 / hard : 0.0,
                        hard / ground, soft, soft > 0 ? 1000.0 / soft : 0.0, soft / ground);
    }
    for (const Size& size : {Size{540, 960}, Size{1080, 1920}}) {
        double clear = Median(gClear[size]), cover = Median(gCover[size]);
        if (clear > 0)
            std::printf("%dx%d floor: clear and read back %.2f ms (%.0f fps, %.2f ms of CPU in all threads), one lit "
                        "shadowed cover %.2f ms (%.0f fps, %.2f ms of CPU)\n",
                        size.first, size.second, clear, 1000.0 / clear, Median(gClearWork[size]), cover,
                        cover > 0 ? 1000.0 / cover : 0.0, Median(gCoverWork[size]));
    }
    benchmark::Shutdown();
    return 0;
}
