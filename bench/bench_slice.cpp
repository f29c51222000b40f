// Cost of cutting a 1,000-triangle mesh in two: the geometry alone, and the whole cut of an object with its
// convex mesh collider and body (the copy made, both halves' meshes, materials and colliders set, and the
// physics world rebuilding both hulls), as a sliceable is cut in play.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slice/MeshSlicer.h"
#include "engine/slice/ObjectSlicer.h"

using namespace vb;

namespace {

// A closed sphere of radius 0.5 in 25 slices and 20 stacks, two triangles a cell: 1,000 triangles.
std::shared_ptr<Mesh> Sphere() {
    constexpr int slices = 25, stacks = 20;
    std::vector<Vector3> v, n;
    std::vector<int> tris;
    for (int i = 0; i <= stacks; ++i) {
        float phi = 3.14159265f * static_cast<float>(i) / stacks;
        for (int j = 0; j <= slices; ++j) {
            float theta = 6.28318531f * static_cast<float>(j) / slices;
            Vector3 p(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            v.push_back(p * 0.5f);
            n.push_back(p);
        }
    }
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            int a = i * (slices + 1) + j, b = a + slices + 1;
            tris.insert(tris.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

void BM_CutMesh(benchmark::State& state) {
    auto mesh = Sphere();
    const Plane plane(Vector3(1, 0.2f, 0.1f), Vector3(0.05f, 0, 0));
    for (auto _ : state) {
        MeshSlicer::Halves halves;
        benchmark::DoNotOptimize(MeshSlicer::Cut(*mesh, plane, halves));
    }
    state.counters["triangles"] = static_cast<double>(mesh->triangles().size() / 3);
}
BENCHMARK(BM_CutMesh)->Unit(benchmark::kMicrosecond);

void BM_SliceObjectWithCollider(benchmark::State& state) {
    Engine::Reset();
    auto mesh = Sphere();
    GameObject* go = GameObject::Create("Ball");
    go->AddComponent<MeshFilter>()->SetMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>("Standard"));
    auto* collider = go->AddComponent<MeshCollider>();
    collider->SetMesh(mesh->vertices(), mesh->triangles());
    collider->SetConvex(true);
    go->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* slicer = go->AddComponent<ObjectSlicer>();
    slicer->SetCutMaterial(std::make_shared<Material>("Unlit/Color"));
    Physics::SyncTransforms();
    const Plane plane(Vector3(1, 0.2f, 0.1f), Vector3(0.05f, 0, 0));
    for (auto _ : state) {
        GameObject* copy = nullptr;
        slicer->Slice(plane, ObjectSlicer::NewSliceId(), [&](const SliceOutcome& o) { copy = o.positiveObject; });
        Physics::SyncTransforms();  // both hulls built
        state.PauseTiming();
        // Whole again for the next round, as the reset does it.
        DestroyImmediate(copy);
        go->GetComponent<MeshFilter>()->SetMesh(mesh);
        collider->SetMesh(mesh->vertices(), mesh->triangles());
        go->GetComponent<MeshRenderer>()->SetMaterials({go->GetComponent<MeshRenderer>()->materials().front()});
        Physics::SyncTransforms();
        state.ResumeTiming();
    }
    Engine::Reset();
}
BENCHMARK(BM_SliceObjectWithCollider)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
