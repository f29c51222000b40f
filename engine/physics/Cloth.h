#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/SphereCollider.h"

namespace vb {


// One sphere (second empty) or a tapered capsule between two spheres that the cloth collides with.
struct ClothSphereColliderPair {
    Ref<SphereCollider> first;
    Ref<SphereCollider> second;
    void Serialize(FieldIO& io) {
        io("first", first);
        io("second", second);
    }
};

// A particle net on the physics step: particles joined by distance constraints, some pinned to the
// object's transform; gravity, damping and the listed sphere colliders act on it. One-way: the cloth
// gives way to the spheres and pushes nothing. Particles live in world space; vertices() gives them in
// the object's frame for drawing.
class Cloth : public Component {
public:
    // Builds the net from local vertices, edges (pairs of vertex indices) and pins (indices).
    void SetMesh(std::vector<Vector3> localVertices, std::vector<std::pair<int, int>> edges, std::vector<int> pinned);
    // A hanging tube (hoop net): `around` vertices per ring, `rings` rings from topRadius at y 0 down to
    // bottomRadius at y -height; the top ring is pinned. Edges along rings, down and diagonally.
    void BuildTube(float topRadius, float bottomRadius, float height, int around, int rings);
    // A flat grid in the XZ plane, `columns` x `rows` vertices of `spacing`; the first row is pinned.
    void BuildGrid(int columns, int rows, float spacing);

    std::vector<Vector3> vertices() const;        // object frame
    const std::vector<Vector3>& worldVertices() const { return _position; }
    const std::vector<std::pair<int, int>>& edges() const { return _edges; }
    const std::vector<int>& pinned() const { return _pinned; }

    std::vector<ClothSphereColliderPair> sphereColliders;
    bool useGravity = true;
    // Fraction of the velocity lost per second (0..1).
    float damping = 0.1f;
    // 1: edges keep their length; lower values stretch.
    float stretchingStiffness = 1.0f;
    int solverIterations = 8;
    // Extra acceleration (m/s²) in world space.
    Vector3 externalAcceleration;
    // Particle radius kept outside the colliding spheres.
    float particleRadius = 0.01f;

    // Moves every particle back to the rest pose at the current transform.
    void ClearTransformMotion();
    // A net that has come to rest sleeps: no step works on it until its transform moves, the
    // acceleration on it changes or one of its spheres comes near. Any other change: WakeUp().
    bool isSleeping() const { return _asleep; }
    void WakeUp();
    // Grows whenever the particles move (what a mesh drawn from them watches).
    uint64_t particleVersion() const { return _particleVersion; }
    // One physics step (the world calls it after the bodies moved).
    void Simulate(float dt, const Vector3& gravity);

    void Serialize(FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> _rest;       // object frame
    std::vector<Vector3> _position;   // world
    std::vector<Vector3> _previous;
    std::vector<float> _invMass;      // 0 for pins
    std::vector<std::pair<int, int>> _edges;
    std::vector<float> _restLength;
    std::vector<int> _pinned;
    bool _placed = false;

    struct Sphere {
        Vector3 a, b;
        float ra, rb;
    };
    std::vector<Sphere> CollidingSpheres() const;
    bool SphereNear(const std::vector<Sphere>& spheres) const;
    bool _asleep = false;
    int _stillSteps = 0;
    uint64_t _sleepTransformVersion = 0;
    Vector3 _sleepAcceleration;
    Vector3 _boundsMin, _boundsMax;  // the particles' box while asleep
    uint64_t _particleVersion = 0;
};

}  // namespace vb
