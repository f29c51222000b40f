// Step cost of a ragdoll-like chain through our physics wrapper against the same scene built directly on
// Bullet: 11 bodies (capsules, boxes, a sphere) in a humanoid tree, jointed with angular limits and
// spring-damper drives holding the starting pose, dropped on a ground box. Each episode is 150 steps of
// 0.02 s from the moment of release (standing, toppling, lying).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/DriveConstraint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace vb;

namespace {

constexpr float kStep = 0.02f;
constexpr int kSteps = 150;

// One segment of the figure (12 with the pelvis; the brief asks for about 11): shape, placement relative to the figure's root, parent segment.
struct Segment {
    int shape;  // 0 box, 1 capsule (along Y), 2 sphere
    Vector3 size;  // box: size; capsule: (radius, height, -); sphere: (radius, -, -)
    Vector3 position;
    int parent;
    float mass;
};

const std::vector<Segment>& Figure() {
    static const std::vector<Segment> s = {
        {0, {0.30f, 0.20f, 0.20f}, {0, 1.00f, 0}, -1, 10},      // 0 pelvis
        {1, {0.10f, 0.30f, 0}, {0, 1.25f, 0}, 0, 8},            // 1 spine
        {0, {0.35f, 0.25f, 0.20f}, {0, 1.50f, 0}, 1, 12},       // 2 chest
        {2, {0.12f, 0, 0}, {0, 1.78f, 0}, 2, 5},                // 3 head
        {1, {0.06f, 0.30f, 0}, {-0.25f, 1.45f, 0}, 2, 2},       // 4 left upper arm
        {1, {0.05f, 0.28f, 0}, {-0.25f, 1.15f, 0}, 4, 1.5f},    // 5 left lower arm
        {1, {0.06f, 0.30f, 0}, {0.25f, 1.45f, 0}, 2, 2},        // 6 right upper arm
        {1, {0.05f, 0.28f, 0}, {0.25f, 1.15f, 0}, 6, 1.5f},     // 7 right lower arm
        {1, {0.08f, 0.42f, 0}, {-0.10f, 0.68f, 0}, 0, 7},       // 8 left thigh
        {1, {0.07f, 0.42f, 0}, {-0.10f, 0.24f, 0}, 8, 4},       // 9 left shin
        {1, {0.08f, 0.42f, 0}, {0.10f, 0.68f, 0}, 0, 7},        // 10 right thigh
        {1, {0.07f, 0.42f, 0}, {0.10f, 0.24f, 0}, 10, 4},       // 11 right shin
    };
    return s;
}

// The joint of segment i sits at the near end, towards its parent.
Vector3 JointPoint(int i) {
    const Segment& s = Figure()[i];
    const Segment& p = Figure()[s.parent];
    return (s.position + p.position) * 0.5f;
}

constexpr float kSpring = 400, kDamper = 20, kSwing = 40;

// ---- through the wrapper ----

void BuildWrapped(const Vector3& origin) {
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < Figure().size(); ++i) {
        const Segment& s = Figure()[i];
        GameObject* go = GameObject::Create("Segment");
        go->transform()->SetPosition(origin + s.position);
        if (s.shape == 0) go->AddComponent<BoxCollider>()->SetSize(s.size);
        if (s.shape == 1) {
            auto* c = go->AddComponent<CapsuleCollider>();
            c->SetRadius(s.size.x);
            c->SetHeight(s.size.y);
        }
        if (s.shape == 2) go->AddComponent<SphereCollider>()->SetRadius(s.size.x);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(s.mass);
        rb->SetSleepThreshold(0);  // an active ragdoll never sleeps; keeps both sides doing the same work
        bodies.push_back(rb);
        if (s.parent < 0) continue;
        auto* j = go->AddComponent<ConfigurableJoint>();
        j->SetConnectedBody(bodies[s.parent]);
        j->SetAnchor(JointPoint(static_cast<int>(i)) - s.position);
        j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
        j->angularXMotion = j->angularYMotion = j->angularZMotion = ConfigurableJointMotion::Limited;
        j->lowAngularXLimit.limit = -kSwing;
        j->highAngularXLimit.limit = kSwing;
        j->angularYLimit.limit = kSwing;
        j->angularZLimit.limit = kSwing;
        j->rotationDriveMode = RotationDriveMode::Slerp;
        j->slerpDrive = {kSpring, kDamper, 1e6f};
    }
}

void SceneWrapped(int figures) {
    Engine::Reset();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    for (int f = 0; f < figures; ++f) BuildWrapped({(f % 10) * 2.0f, 0.01f, (f / 10) * 2.0f});
    PhysicsWorld::Get().Sync();
}

// ---- straight on Bullet ----

struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;
    std::vector<std::unique_ptr<DriveConstraint>> drives;
    std::unique_ptr<btCollisionObject> ground;

    explicit RawScene(int figures) {
        world.setGravity(btVector3(0, -9.81f, 0));
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100)));
        ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(shapes.back().get());
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(ground.get());
        for (int f = 0; f < figures; ++f) Figure(btVector3((f % 10) * 2.0f, 0.01f, (f / 10) * 2.0f));
    }

    void Figure(const btVector3& origin) {
        size_t first = bodies.size();
        for (size_t i = 0; i < ::Figure().size(); ++i) {
            const Segment& s = ::Figure()[i];
            if (s.shape == 0) shapes.push_back(std::make_unique<btBoxShape>(btVector3(s.size.x, s.size.y, s.size.z) * 0.5f));
            if (s.shape == 1) shapes.push_back(std::make_unique<btCapsuleShape>(s.size.x, s.size.y - 2 * s.size.x));
            if (s.shape == 2) shapes.push_back(std::make_unique<btSphereShape>(s.size.x));
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(s.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(s.mass, nullptr, shapes.back().get(), inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), origin + btVector3(s.position.x, s.position.y, s.position.z));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            bodies.back()->forceActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(bodies.back().get());
            if (s.parent < 0) continue;
            btRigidBody& a = *bodies.back();
            btRigidBody& b = *bodies[first + s.parent];
            Vector3 p = JointPoint(static_cast<int>(i));
            btTransform at(btQuaternion::getIdentity(), origin + btVector3(p.x, p.y, p.z));
            auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, a.getWorldTransform().inverse() * at,
                                                                      b.getWorldTransform().inverse() * at, RO_XYZ);
            for (int k = 0; k < 3; ++k) c->setLimit(k, 0, 0);
            const float swing = kSwing * 3.14159265f / 180.0f;
            for (int k = 3; k < 6; ++k) c->setLimit(k, -swing, swing);
            world.addConstraint(c.get(), true);
            joints.push_back(std::move(c));
            // Bullet's own springs at this stiffness either blow up (unlimited) or are cut to a fraction
            // (limited); the same implicit drive rows the wrapper uses keep the two scenes identical.
            drives.push_back(std::make_unique<DriveConstraint>(a, b));
            world.addConstraint(drives.back().get(), false);
        }
    }

    // The slerp drive towards the starting pose, as ConfigurableJoint computes it.
    void Step() {
        for (size_t i = 0; i < joints.size(); ++i) {
            btGeneric6DofSpring2Constraint& c = *joints[i];
            btTransform fa = c.getRigidBodyA().getWorldTransform() * c.getFrameOffsetA();
            btTransform fb = c.getRigidBodyB().getWorldTransform() * c.getFrameOffsetB();
            btQuaternion err = fb.getRotation() * fa.getRotation().inverse();
            if (err.w() < 0) err = -err;
            btVector3 v(err.x(), err.y(), err.z());
            float s = v.length();
            btVector3 error = s < 1e-9f ? v * 2.0f : v * (2.0f * std::atan2(s, err.w()) / s);
            drives[i]->Clear();
            for (int k = 0; k < 3; ++k) {
                btVector3 n = fa.getBasis().getColumn(k);
                drives[i]->AddSpring(n, kSpring, kDamper, n.dot(error), 0.0f, 1e6f * kStep, kStep);
            }
        }
        world.stepSimulation(kStep, 0, kStep);
    }

    ~RawScene() {
        for (auto& d : drives) world.removeConstraint(d.get());
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(ground.get());
    }
};

double TimeWrapped(int figures) {
    SceneWrapped(figures);
    PhysicsWorld& w = PhysicsWorld::Get();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) w.Simulate(kStep);
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / kSteps;
}

double TimeRaw(int figures) {
    RawScene scene(figures);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) scene.Step();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / kSteps;
}

void BM_StepWrapped(benchmark::State& state) {
    int figures = static_cast<int>(state.range(0));
    for (auto _ : state) state.SetIterationTime(TimeWrapped(figures));
    state.counters["bodies"] = figures * 12.0;
}

void BM_StepBullet(benchmark::State& state) {
    int figures = static_cast<int>(state.range(0));
    for (auto _ : state) state.SetIterationTime(TimeRaw(figures));
    state.counters["bodies"] = figures * 12.0;
}

// Both, alternated in one run so that they share the machine's state; reports wrapper / Bullet.
void BM_StepRatio(benchmark::State& state) {
    int figures = static_cast<int>(state.range(0));
    std::vector<double> wrapped, raw;
    for (auto _ : state) {
        double w = TimeWrapped(figures);
        double r = TimeRaw(figures);
        wrapped.push_back(w);
        raw.push_back(r);
        state.SetIterationTime(w);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["wrapped_us"] = median(wrapped) * 1e6;
    state.counters["bullet_us"] = median(raw) * 1e6;
    state.counters["ratio"] = median(wrapped) / median(raw);
}

}  // namespace

BENCHMARK(BM_StepWrapped)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepBullet)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRatio)->Arg(1)->Iterations(60)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRatio)->Arg(100)->Iterations(8)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
