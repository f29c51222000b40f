// Step cost of a ragdoll-like figure through our physics wrapper against the same scene built directly on
// Bullet: 12 bodies (capsules, boxes, a sphere) in a humanoid tree, jointed with angular limits and
// spring-damper drives holding the starting pose, released on a ground box leaning 10 degrees forward.
// An episode is 150 steps of 0.02 s from the moment of release: the figure topples (by about step 60)
// and lies on the ground, with contacts, for the rest. Each scene is built once; every episode starts
// from the same poses at rest. Times are per step; the counters say how many bodies there were, how
// many contact points the ground holds at an episode's end and how low the pelvises lie then.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/BenchStats.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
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

// One segment of the figure (12 with the pelvis): shape, placement relative to the figure's feet, parent
// segment.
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
// The figure is released leaning forward about its feet, so that it falls over.
const Quaternion& Lean() {
    static const Quaternion q = Quaternion::AngleAxis(10, Vector3::right());
    return q;
}
Vector3 Placed(const Vector3& origin, const Vector3& p) { return origin + Lean() * p; }

struct EpisodeEnd {
    int contacts = 0;          // contact points in the world's manifolds
    float pelvisHeight = 0;    // mean over the figures
};

int ContactPoints(btDiscreteDynamicsWorld& world) {
    int n = 0;
    btDispatcher* d = world.getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) n += d->getManifoldByIndexInternal(i)->getNumContacts();
    return n;
}

// ---- through the wrapper ----

struct WrappedSegment {
    Rigidbody* body;
    Vector3 position;
};

void BuildWrapped(const Vector3& origin, std::vector<WrappedSegment>& all) {
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < Figure().size(); ++i) {
        const Segment& s = Figure()[i];
        GameObject* go = GameObject::Create("Segment");
        go->transform()->SetPositionAndRotation(Placed(origin, s.position), Lean());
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
        all.push_back({rb, Placed(origin, s.position)});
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

struct WrappedScene {
    std::vector<WrappedSegment> segments;
    int figures;

    explicit WrappedScene(int n) : figures(n) {
        Engine::Reset();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        for (int f = 0; f < figures; ++f) BuildWrapped({(f % 10) * 2.0f, 0.01f, (f / 10) * 2.0f}, segments);
        PhysicsWorld::Get().Sync();
    }
    ~WrappedScene() { Engine::Reset(); }

    // Every segment back at its starting pose, at rest.
    void Restart() {
        for (auto& s : segments) {
            s.body->transform()->SetPositionAndRotation(s.position, Lean());
            s.body->SetVelocity(Vector3::zero());
            s.body->SetAngularVelocity(Vector3::zero());
        }
    }
    void Step() { PhysicsWorld::Get().Simulate(kStep); }
    EpisodeEnd End() const {
        EpisodeEnd e;
        e.contacts = ContactPoints(*PhysicsWorld::Get().bulletWorld());
        for (size_t i = 0; i < segments.size(); i += Figure().size())
            e.pelvisHeight += segments[i].body->transform()->position().y / static_cast<float>(figures);
        return e;
    }
};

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
    std::vector<btTransform> starts;
    int figures;

    explicit RawScene(int n) : figures(n) {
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
            info.m_startWorldTransform = btTransform(ToBt(Lean()), ToBt(Placed(FromBt(origin), s.position)));
            starts.push_back(info.m_startWorldTransform);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            bodies.back()->forceActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(bodies.back().get());
            if (s.parent < 0) continue;
            btRigidBody& a = *bodies.back();
            btRigidBody& b = *bodies[first + s.parent];
            btTransform at(ToBt(Lean()), ToBt(Placed(FromBt(origin), JointPoint(static_cast<int>(i)))));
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

    void Restart() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            btRigidBody& b = *bodies[i];
            b.setWorldTransform(starts[i]);
            b.setInterpolationWorldTransform(starts[i]);
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.clearForces();
            world.updateSingleAabb(&b);
        }
    }
    EpisodeEnd End() {
        EpisodeEnd e;
        e.contacts = ContactPoints(world);
        for (size_t i = 0; i < bodies.size(); i += ::Figure().size())
            e.pelvisHeight += bodies[i]->getWorldTransform().getOrigin().y() / static_cast<float>(figures);
        return e;
    }

    ~RawScene() {
        for (auto& d : drives) world.removeConstraint(d.get());
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(ground.get());
    }
};

// One episode from the starting poses: seconds per step.
template <class Scene> double TimeEpisode(Scene& scene) {
    scene.Restart();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) scene.Step();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / kSteps;
}

template <class Scene> void Counters(benchmark::State& state, Scene& scene) {
    EpisodeEnd e = scene.End();
    state.counters["bodies"] = scene.figures * static_cast<double>(Figure().size());
    state.counters["contacts"] = e.contacts;
    state.counters["pelvis_y"] = e.pelvisHeight;
}

void BM_StepWrapped(benchmark::State& state) {
    WrappedScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) state.SetIterationTime(TimeEpisode(scene));
    Counters(state, scene);
}

void BM_StepBullet(benchmark::State& state) {
    RawScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) state.SetIterationTime(TimeEpisode(scene));
    Counters(state, scene);
}

// Both in one run, an episode of each side by side, alternated step by step so that whatever else the
// machine is doing falls on both alike; reports each side's median seconds per step and the median over
// the episodes of wrapper / Bullet.
void BM_StepRatio(benchmark::State& state) {
    int figures = static_cast<int>(state.range(0));
    WrappedScene wrappedScene(figures);
    RawScene rawScene(figures);
    std::vector<double> wrapped, raw, ratios;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        wrappedScene.Restart();
        rawScene.Restart();
        Clock::duration w{}, r{};
        for (int i = 0; i < kSteps; ++i) {
            auto t0 = Clock::now();
            wrappedScene.Step();
            auto t1 = Clock::now();
            rawScene.Step();
            auto t2 = Clock::now();
            w += t1 - t0;
            r += t2 - t1;
        }
        double ws = std::chrono::duration<double>(w).count() / kSteps;
        double rs = std::chrono::duration<double>(r).count() / kSteps;
        wrapped.push_back(ws);
        raw.push_back(rs);
        ratios.push_back(ws / rs);
        state.SetIterationTime(ws);
    }
    using vb::bench::Median;
    Counters(state, wrappedScene);
    state.counters["bullet_contacts"] = rawScene.End().contacts;
    state.counters["wrapped_us"] = Median(wrapped) * 1e6;
    state.counters["bullet_us"] = Median(raw) * 1e6;
    state.counters["ratio"] = Median(ratios);
}

}  // namespace

BENCHMARK(BM_StepWrapped)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepBullet)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRatio)->Arg(1)->Iterations(60)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRatio)->Arg(100)->Iterations(12)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
