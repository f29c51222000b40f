#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/RandomGenerator.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponent.h"

namespace vb {

enum class ParticleShape { Sphere, Cone, Box };
VB_ENUM_NAMES(ParticleShape, {ParticleShape::Sphere, "Sphere"}, {ParticleShape::Cone, "Cone"}, {ParticleShape::Box, "Box"})
enum class ParticleSpace { Local, World };
VB_ENUM_NAMES(ParticleSpace, {ParticleSpace::Local, "Local"}, {ParticleSpace::World, "World"})

// A value picked at random between two constants (equal constants: that value).
struct MinMaxFloat {
    float min = 1, max = 1;
    float Pick(RandomGenerator& rng) const { return min == max ? min : rng.Range(min, max); }
    void Serialize(FieldIO& io);
};
struct MinMaxColor {
    Color min = Color::white(), max = Color::white();
    Color Pick(RandomGenerator& rng) const { return min == max ? min : Color::Lerp(min, max, rng.value()); }
    void Serialize(FieldIO& io);
};
struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
    void Serialize(FieldIO& io);
};

// CPU particles: emitted over time and in bursts from a shape, moved by speed and gravity, sized and
// coloured over their life, drawn as camera-facing quads. Simulates in Update, headless too.
// Random choices come from a seeded generator, so a run repeats exactly.
class ParticleSystem : public RenderComponent {
public:
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age = 0, lifetime = 1;
        float startSize = 1;
        Color startColor;
    };

    ParticleSystem();

    // Main.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    MinMaxFloat startLifetime{5, 5};
    MinMaxFloat startSpeed{5, 5};
    MinMaxFloat startSize{1, 1};
    MinMaxColor startColor;
    float gravityModifier = 0.0f;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;
    // Emission.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    // Shape: particles start inside it and fly outward (sphere) or along its +Z (cone, box).
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // cone half-angle, degrees
    Vector3 boxSize{1, 1, 1};
    // Over lifetime: size multiplier from start to end of life; colour multiplier gradient.
    bool sizeOverLifetime = false;
    float sizeAtStart = 1.0f, sizeAtEnd = 1.0f;
    bool colorOverLifetime = false;
    Gradient colorGradient;

    void Play();
    // Stops emitting; living particles finish their lives unless clear is set.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    bool isPlaying() const { return _playing; }
    // Playing or with living particles.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    void Emit(int count);
    // Advances by dt seconds (Update does it with the frame time).
    void Simulate(float dt);
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    // Current size and colour of a particle.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    void SetSeed(uint32_t seed) { _rng.InitState(seed); }
    // Time into the current cycle.
    float time() const { return _time; }

    Material* material() const { return _material.get(); }
    void SetMaterial(std::shared_ptr<Material> m) { _material = std::move(m); }

    void Start() override;
    void Update() override;
    Bounds worldBounds() const override;
    void Collect(const Camera& camera, std::vector<DrawCommand>& out) override;
    void Serialize(FieldIO& io) override;

private:
    Vector3 ToWorld(const Vector3& p) const;
    std::vector<Particle> _particles;
    RandomGenerator _rng{12345};
    bool _playing = false;
    float _time = 0;
    float _emitDebt = 0;
    std::shared_ptr<Material> _material;
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace vb
