// Offscreen at 540x960: a level's frame with two portals facing each other, the camera looking into
// one of them so that the other's camera draws the tunnel four levels deep, against the same frame
// with "SceneViewPortals" stored (no portal draws), in one scene. Prints the medians and their ratio
// after the runs, then the same for the two kinds of frame taken in turns (steadier on a busy machine).
// VB_PORTAL_RECURSION_LIMIT=N draws N levels instead of four. Run with SDL_VIDEODRIVER=offscreen when
// there is no display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchStats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/PortalsConfig.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "rendering/portals/Portal.h"
#include "rendering/portals/PortalRenderer.h"
#include "rendering/portals/PortalTexturePool.h"
#include "rendering/portals/PortalVisualsVolumeRenderer.h"

namespace {

using namespace vb;
using Pellow::Portal;

std::vector<double> gPlain, gPortals;
Pellow::PortalsConfig gConfig;

Portal* MakePortal(const char* name, const Vector3& position, float yaw, Camera* main) {
    GameObject* root = GameObject::Create(name);
    root->SetActive(false);
    root->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
    GameObject* screen = Primitive::Create(PrimitiveType::Cube);
    screen->transform()->SetParent(root->transform(), false);
    screen->transform()->SetLocalScale({3, 4, 0.02f});
    screen->SetLayer(Layers::NameToLayer("PortalScreen"));
    screen->GetComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>("Portal/Screen"));
    GameObject* inverted = GameObject::Create("Inverted");
    inverted->transform()->SetParent(root->transform(), false);
    inverted->transform()->SetLocalRotation(Quaternion::Euler(0, 180, 0));
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetParent(root->transform(), false);
    auto* camera = cameraObject->AddComponent<Camera>();
    cameraObject->AddComponent<Pellow::PortalVisualsVolumeRenderer>()->SetMainCamera(main);
    auto* portal = root->AddComponent<Portal>();
    portal->SetParts(camera, screen->GetComponent<MeshRenderer>(), inverted->transform());
    portal->SetMainCamera(main);
    portal->SetConfig(&gConfig);
    root->SetActive(true);
    return portal;
}

void BuildScene() {
    Engine::Reset();
    Pellow::PortalTexturePool::ResetInstance();
    StoredSettings::UseInMemory();
    const char* limit = std::getenv("VB_PORTAL_RECURSION_LIMIT");
    gConfig.PortalRecursionLimit = limit ? std::atoi(limit) : 4;
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(20);
    RenderSettings::SetFogEndDistance(80);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    GameObject* plane = Primitive::Create(PrimitiveType::Plane);
    plane->transform()->SetLocalScale({4, 1, 4});
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition({0, 2, 5});
    eye->transform()->LookAt({0, 2, 0});
    Camera* main = eye->AddComponent<Camera>();
    // A level's worth of props around the pair.
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 6; ++i) {
        auto m = std::make_shared<Material>("Standard");
        m->SetColor({0.3f + 0.1f * static_cast<float>(i), 0.8f - 0.1f * static_cast<float>(i), 0.5f, 1});
        materials.push_back(m);
    }
    for (int i = 0; i < 120; ++i) {
        GameObject* o = Primitive::Create(i % 2 ? PrimitiveType::Cube : PrimitiveType::Sphere);
        const float x = static_cast<float>((i % 12) - 6) * 2.0f, z = static_cast<float>(i / 12) * 2.0f - 4.0f;
        o->transform()->SetPosition({x + (std::abs(x) < 3 ? 8.0f : 0.0f), 0.5f, z});
        o->GetComponent<MeshRenderer>()->SetMaterial(materials[static_cast<size_t>(i) % materials.size()]);
    }
    Portal* a = MakePortal("A", {0, 2, 0}, 0, main);
    Portal* b = MakePortal("B", {0, 2, 12}, 180, main);
    a->SetLinkedPortal(b);
    b->SetLinkedPortal(a);
    GameObject* levelObject = GameObject::Create("Level");
    auto* level = levelObject->AddComponent<Pellow::Level>();
    level->SetActiveFlag(true);
    level->SetLevelPortals({a, b});
    auto* renderer = eye->AddComponent<Pellow::PortalRenderer>();
    renderer->SetPortals({a, b});
    Engine::StepFrames(120);  // the screens' appear tweens end
}

void StorePortals(bool stored) {
    if (stored)
        StoredSettings::SetInt(Pellow::PortalRenderer::cSceneViewPortalsKey, 1);
    else
        StoredSettings::DeleteKey(Pellow::PortalRenderer::cSceneViewPortalsKey);
}

double TimedFrame() {
    auto t0 = std::chrono::steady_clock::now();
    Engine::Step();
    benchmark::DoNotOptimize(Renderer::ReadScreenPixel(0, 0));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// One scene for both: the offscreen renderer at 540x960 and the pair, built on the first call. Frames
// in both modes are drawn before any is timed (the first draws of each program compile it).
bool Ready() {
    static bool built = false;
    RendererOptions o;
    o.backend = BackendKind::OpenGL;
    o.width = 540;
    o.height = 960;
    if (built && Renderer::drawsPixels()) return true;
    if (!Renderer::Initialize(o)) return false;
    BuildScene();
    for (bool stored : {true, false, true, false}) {
        StorePortals(stored);
        Engine::StepFrames(5);
    }
    built = true;
    return true;
}

void RunFrames(benchmark::State& state, bool portalsStored, std::vector<double>& times) {
    if (!Ready()) {
        state.SkipWithError("no OpenGL context (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    StorePortals(portalsStored);
    Engine::Step();
    for (auto _ : state) times.push_back(TimedFrame());
    state.counters["cameras"] = Renderer::lastFrameStats().cameras;
    // One sun shadow map a frame, whatever the portals draw.
    state.counters["shadowMaps"] = Renderer::lastFrameStats().shadowMaps;
    state.counters["drawCalls"] = Renderer::lastFrameStats().drawCalls;
    state.counters["culled"] = Renderer::lastFrameStats().culled;
    state.counters["triangles"] = Renderer::lastFrameStats().triangles;
    // Draws of the far spheres and the floor from their coarser versions.
    state.counters["coarser"] = Renderer::lastFrameStats().coarser;
    // Images the cameras drew into: the portals the camera sees draw into its own.
    state.counters["targets"] = Renderer::lastFrameStats().targets;
}

void BM_FrameWithSceneViewPortalsStored(benchmark::State& state) { RunFrames(state, true, gPlain); }
void BM_FrameWithFacingPortalsFourDeep(benchmark::State& state) { RunFrames(state, false, gPortals); }
BENCHMARK(BM_FrameWithSceneViewPortalsStored)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameWithFacingPortalsFourDeep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The two kinds of frame taken in turns, so that both meet the same load on a shared machine.
void Alternate(int rounds, std::vector<double>& plain, std::vector<double>& portals) {
    for (int i = 0; i < rounds; ++i) {
        StorePortals(true);
        plain.push_back(TimedFrame());
        StorePortals(false);
        portals.push_back(TimedFrame());
    }
}

}  // namespace

using vb::bench::Median;

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double plain = Median(gPlain), portals = Median(gPortals);
    if (plain > 0 && portals > 0)
        std::printf("540x960 median frame: SceneViewPortals stored %.2f ms, facing pair four deep %.2f ms, ratio %.2f "
                    "(goal at most 2)\n",
                    plain, portals, portals / plain);
    if (Ready()) {
        std::vector<double> plainTurns, portalTurns;
        Alternate(1000, plainTurns, portalTurns);
        const double p = Median(plainTurns), q = Median(portalTurns);
        std::printf("taken in turns, 1000 each: SceneViewPortals stored %.2f ms, facing pair four deep %.2f ms, ratio %.2f\n",
                    p, q, q / p);
    }
    benchmark::Shutdown();
    return 0;
}
