/*
 * Simulates a net of particles with position-based steps: velocity is implied by the difference
 * between the current and previous positions, and edges and spheres correct the positions
 * directly. SetMesh() checks and stores the net, the two builders and Serialize() feed it, and
 * ClearTransformMotion() places the particles in world space before they are stepped. Simulate()
 * then moves pins with the transform, integrates free particles, runs the solver and decides
 * whether the net may sleep. The arrays are parallel: rest, position, previous and inverse mass by
 * particle, rest length by edge.
 */
#include "engine/physics/Cloth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace vb {

VB_COMPONENT(Cloth);

// Replaces the whole net. Edges with an index out of range or equal ends, and pins out of range,
// are dropped here, so the later loops can index without checks.
void Cloth::SetMesh(std::vector<Vector3> localVertices, std::vector<std::pair<int, int>> edges, std::vector<int> pinned) {
    int n = static_cast<int>(localVertices.size());
    _rest = std::move(localVertices);
    _edges.clear();
    for (auto& e : edges)
        if (e.first >= 0 && e.second >= 0 && e.first < n && e.second < n && e.first != e.second) _edges.push_back(e);
    _pinned.clear();
    for (int p : pinned)
        if (p >= 0 && p < n) _pinned.push_back(p);
    _invMass.assign(n, 1.0f);
    // An inverse mass of zero makes the solver treat a pin as immovable.
    for (int p : _pinned) _invMass[p] = 0.0f;
    _restLength.clear();
    for (auto& e : _edges) _restLength.push_back(Vector3::Distance(_rest[e.first], _rest[e.second]));
    // Without a game object there is no transform to place by, so the flag leaves placement to the
    // first Simulate().
    _placed = false;
    if (gameObject()) ClearTransformMotion();
}

void Cloth::BuildTube(float topRadius, float bottomRadius, float height, int around, int rings) {
    around = std::max(around, 3);
    // At least two rings are needed, because t divides by rings - 1.
    rings = std::max(rings, 2);
    std::vector<Vector3> v;
    std::vector<std::pair<int, int>> e;
    std::vector<int> pins;
    const float pi = 3.14159265f;
    for (int r = 0; r < rings; ++r) {
        float t = static_cast<float>(r) / (rings - 1);
        float radius = topRadius + (bottomRadius - topRadius) * t;
        for (int a = 0; a < around; ++a) {
            float angle = 2.0f * pi * a / around;
            v.push_back({radius * std::cos(angle), -height * t, radius * std::sin(angle)});
        }
    }
    // The modulo closes each ring: with around = 8, id(1, 8) is 8, the same vertex as id(1, 0).
    auto id = [around](int r, int a) { return r * around + (a % around); };
    for (int r = 0; r < rings; ++r)
        for (int a = 0; a < around; ++a) {
            e.push_back({id(r, a), id(r, a + 1)});
            if (r + 1 < rings) {
                e.push_back({id(r, a), id(r + 1, a)});
                e.push_back({id(r, a), id(r + 1, a + 1)});  // diagonals keep the net from shearing flat
            }
        }
    for (int a = 0; a < around; ++a) pins.push_back(id(0, a));
    SetMesh(std::move(v), std::move(e), std::move(pins));
}

void Cloth::BuildGrid(int columns, int rows, float spacing) {
    columns = std::max(columns, 2);
    rows = std::max(rows, 2);
    std::vector<Vector3> v;
    std::vector<std::pair<int, int>> e;
    std::vector<int> pins;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) v.push_back({c * spacing, 0, -r * spacing});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Vertices are numbered row by row: with 3 columns, row 1 column 1 is 4, its
            // neighbours are 5 and 7, and the diagonal goes to 8.
            int i = r * columns + c;
            if (c + 1 < columns) e.push_back({i, i + 1});
            if (r + 1 < rows) e.push_back({i, i + columns});
            if (c + 1 < columns && r + 1 < rows) e.push_back({i, i + columns + 1});
        }
    // The first row has the indices 0 to columns - 1.
    for (int c = 0; c < columns; ++c) pins.push_back(c);
    SetMesh(std::move(v), std::move(e), std::move(pins));
}

// Empty until the particles have been placed.
std::vector<Vector3> Cloth::vertices() const {
    std::vector<Vector3> out;
    out.reserve(_position.size());
    for (const Vector3& p : _position) out.push_back(transform()->InverseTransformPoint(p));
    return out;
}

void Cloth::ClearTransformMotion() {
    _position.resize(_rest.size());
    for (size_t i = 0; i < _rest.size(); ++i) _position[i] = transform()->TransformPoint(_rest[i]);
    // Equal previous and current positions mean zero velocity, so the net starts from rest.
    _previous = _position;
    _placed = true;
    _asleep = false;
    _stillSteps = 0;
    ++_particleVersion;
}

namespace {
// Below this speed of its fastest particle for this many steps, a net is at rest.
constexpr float kSleepSpeed = 0.002f;
// Counts consecutive steps; one faster step starts it again. At a step of 0.02 s this is 0.6 s.
constexpr int kStillStepsBeforeSleep = 30;
}  // namespace

std::vector<Cloth::Sphere> Cloth::CollidingSpheres() const {
    std::vector<Sphere> spheres;
    for (auto& pair : sphereColliders) {
        SphereCollider* first = pair.first.get();
        SphereCollider* second = pair.second.get();
        if (first && !first->isActiveAndEnabled()) first = nullptr;
        if (second && !second->isActiveAndEnabled()) second = nullptr;
        // If just the second collider is usable it takes the first place, so the pair still acts
        // as a single sphere; with neither usable the pair is skipped.
        if (!first) std::swap(first, second);
        if (!first) continue;
        // Both ends start as the same sphere, a capsule of zero length, which lets the solver use
        // one path for both cases.
        Sphere s{first->worldCenter(), first->worldCenter(), first->worldRadius(), first->worldRadius()};
        if (second) {
            s.b = second->worldCenter();
            s.rb = second->worldRadius();
        }
        spheres.push_back(s);
    }
    return spheres;
}

// Whether a sphere (or capsule) reaches the resting particles' box, grown by the particle radius.
bool Cloth::SphereNear(const std::vector<Sphere>& spheres) const {
    for (const Sphere& s : spheres) {
        // Uses the larger radius for both ends, so the test may wake the net early but does not
        // miss a tapered capsule.
        float r = std::max(s.ra, s.rb) + particleRadius;
        Vector3 lo = Vector3::Min(s.a, s.b) - Vector3(r, r, r), hi = Vector3::Max(s.a, s.b) + Vector3(r, r, r);
        if (lo.x <= _boundsMax.x && hi.x >= _boundsMin.x && lo.y <= _boundsMax.y && hi.y >= _boundsMin.y &&
            lo.z <= _boundsMax.z && hi.z >= _boundsMin.z)
            return true;
    }
    return false;
}

// Also resets the count, so the net must be still for the full number of steps before it sleeps
// again.
void Cloth::WakeUp() {
    _asleep = false;
    _stillSteps = 0;
}

void Cloth::Simulate(float dt, const Vector3& gravity) {
    if (_rest.empty() || dt <= 0) return;
    // Covers a net that was set without a transform or whose particle count no longer matches.
    if (!_placed || _position.size() != _rest.size()) {
        ClearTransformMotion();
        WakeUp();
    }
    Transform* t = transform();
    Vector3 accel = externalAcceleration + (useGravity ? gravity : Vector3::zero());
    std::vector<Sphere> spheres = CollidingSpheres();
    if (_asleep) {
        // The spheres are gathered before this test because one coming near is a reason to wake.
        // The acceleration comparison has the tolerance of Vector3's ==.
        if (t->version() == _sleepTransformVersion && accel == _sleepAcceleration && !SphereNear(spheres)) return;
        WakeUp();
    }
    // The share of velocity kept in this step: damping 0.1 at dt 0.02 keeps 0.998. The clamp stops
    // strong damping from reversing the motion.
    float keep = std::clamp(1.0f - damping * dt, 0.0f, 1.0f);
    for (size_t i = 0; i < _position.size(); ++i) {
        if (_invMass[i] == 0) {
            _previous[i] = _position[i];
            _position[i] = t->TransformPoint(_rest[i]);
            continue;
        }
        Vector3 p = _position[i];
        // Verlet step: the last displacement stands for velocity times dt, so acceleration enters
        // with dt squared.
        _position[i] = p + (p - _previous[i]) * keep + accel * (dt * dt);
        _previous[i] = p;
    }

    float stiffness = std::clamp(stretchingStiffness, 0.0f, 1.0f);
    // Each correction disturbs neighbouring edges, so repeated passes are needed to spread it.
    // Spheres come after edges in a pass, so that edges do not have the last word and pull
    // particles back inside.
    for (int it = 0; it < std::max(solverIterations, 1); ++it) {
        for (size_t k = 0; k < _edges.size(); ++k) {
            int a = _edges[k].first, b = _edges[k].second;
            float wa = _invMass[a], wb = _invMass[b];
            // Two pins cannot move, and their weights would divide by zero.
            if (wa + wb == 0) continue;
            Vector3 d = _position[b] - _position[a];
            float len = d.magnitude();
            if (len < 1e-9f) continue;
            // Shares the length error by inverse mass. Rest length 1 stretched to 1.2 at full
            // stiffness moves two free ends 0.1 each; with one end pinned, the other moves the
            // whole 0.2.
            Vector3 corr = d * ((len - _restLength[k]) / (len * (wa + wb)) * stiffness);
            _position[a] += corr * wa;
            _position[b] -= corr * wb;
        }
        for (const Sphere& s : spheres) {
            Vector3 seg = s.b - s.a;
            float segLen2 = seg.sqrMagnitude();
            for (size_t i = 0; i < _position.size(); ++i) {
                if (_invMass[i] == 0) continue;
                // u is the nearest point along the axis, held between the ends; a zero-length axis
                // uses the first sphere.
                float u = segLen2 > 0 ? std::clamp(Vector3::Dot(_position[i] - s.a, seg) / segLen2, 0.0f, 1.0f) : 0.0f;
                Vector3 c = s.a + seg * u;
                // The radius tapers along the axis: 0.1 to 0.3 at u = 0.5, plus a particle radius
                // of 0.01, gives 0.21.
                float r = s.ra + (s.rb - s.ra) * u + particleRadius;
                Vector3 off = _position[i] - c;
                float dist2 = off.sqrMagnitude();
                if (dist2 >= r * r) continue;
                float dist = std::sqrt(dist2);
                // A particle at the very centre has no outward direction, so it is pushed up.
                Vector3 n = dist > 1e-7f ? off / dist : Vector3::up();
                _position[i] = c + n * r;
            }
        }
    }
    ++_particleVersion;

    // At rest long enough: the net sleeps, still (its last motion dropped) and boxed for the wake test.
    float fastest2 = 0;
    for (size_t i = 0; i < _position.size(); ++i)
        if (_invMass[i] != 0) fastest2 = std::max(fastest2, (_position[i] - _previous[i]).sqrMagnitude());
    // Compares squared distances per step, which avoids a root: at dt 0.02 the limit is 0.00004
    // units of movement.
    if (fastest2 >= kSleepSpeed * dt * kSleepSpeed * dt) {
        _stillSteps = 0;
        return;
    }
    if (++_stillSteps < kStillStepsBeforeSleep) return;
    _asleep = true;
    _previous = _position;
    // The transform version and acceleration are recorded as the state the net came to rest in; a
    // later difference wakes it.
    _sleepTransformVersion = t->version();
    _sleepAcceleration = accel;
    // There is at least one particle here, since an empty net returned at the start.
    _boundsMin = _boundsMax = _position.front();
    for (const Vector3& p : _position) {
        _boundsMin = Vector3::Min(_boundsMin, p);
        _boundsMax = Vector3::Max(_boundsMax, p);
    }
}

void Cloth::Serialize(FieldIO& io) {
    // Edges are stored as a flat list of index pairs: (0,1), (1,2) becomes 0, 1, 1, 2. The copies
    // let one set of calls serve both reading and writing.
    std::vector<int> flatEdges;
    for (auto& e : _edges) {
        flatEdges.push_back(e.first);
        flatEdges.push_back(e.second);
    }
    std::vector<Vector3> rest = _rest;
    std::vector<int> pins = _pinned;
    io("vertices", rest);
    io("edges", flatEdges);
    io("pinned", pins);
    io("sphereColliders", sphereColliders);
    io("useGravity", useGravity);
    io("damping", damping);
    io("stretchingStiffness", stretchingStiffness);
    io("solverIterations", solverIterations);
    io("externalAcceleration", externalAcceleration);
    io("particleRadius", particleRadius);
    if (io.reading()) {
        std::vector<std::pair<int, int>> edges;
        // An unpaired last index is ignored.
        for (size_t i = 0; i + 1 < flatEdges.size(); i += 2) edges.push_back({flatEdges[i], flatEdges[i + 1]});
        _rest = std::move(rest);
        _edges.clear();
        _pinned.clear();
        std::vector<Vector3> v = _rest;
        // Loading goes through SetMesh() so that indices are checked and masses and rest lengths,
        // which are not stored, are rebuilt.
        SetMesh(std::move(v), std::move(edges), std::move(pins));
    }
}

void Cloth::OnEnable() {
    // Enabling starts again from the rest pose at the current transform, dropping any earlier
    // drape and motion.
    ClearTransformMotion();
    PhysicsWorld::Get().Register(this);
}

void Cloth::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->Unregister(this);
}

}  // namespace vb
