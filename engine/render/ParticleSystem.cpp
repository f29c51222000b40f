/*
 * Keeps a list of particles on the CPU and turns it into a single mesh of quads when drawn. While
 * the system plays or has living particles, Update passes the frame time to Simulate, which ages,
 * moves and removes particles and then, if playing, calls Emit for bursts and for the steady rate.
 * Positions and velocities stay in the chosen simulation space; Collect and worldBounds convert
 * positions through ToWorld and take sizes from SizeOf. Random picks draw on one generator, so
 * their order is part of a repeatable run.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"

namespace vb {

VB_COMPONENT(ParticleSystem);

void MinMaxFloat::Serialize(FieldIO& io) {
    io("min", min);
    io("max", max);
}
void MinMaxColor::Serialize(FieldIO& io) {
    io("min", min);
    io("max", max);
}
void ParticleBurst::Serialize(FieldIO& io) {
    io("time", time);
    io("count", count);
}

namespace {
constexpr float kGravity = 9.81f;

// A soft round spot, so particles read as puffs rather than squares.
std::shared_ptr<Texture2D> SoftSpot() {
    // Built on the first call and then shared by the particle systems constructed afterwards.
    static std::shared_ptr<Texture2D> t = [] {
        const int n = 32;
        auto tex = std::make_shared<Texture2D>(n, n);
        tex->SetName("particle");
        tex->SetWrapMode(TextureWrapMode::Clamp);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres map to -1..1 across the texture: x = 0 gives -0.96875 and x = 31
                // gives 0.96875, so the spot is symmetric.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
                // Alpha follows a smoothstep of the distance from the rim: a = 0.25 gives about
                // 0.16 and a = 0.5 gives 0.5, which flattens the slope at both the centre and the
                // edge.
                tex->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
            }
        return tex;
    }();
    return t;
}
}  // namespace

ParticleSystem::ParticleSystem() : _material(std::make_shared<Material>("Particles")), _mesh(std::make_shared<Mesh>()) {
    _material->SetMainTexture(SoftSpot());
    _mesh->SetName("particles");
}

void ParticleSystem::Start() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Calling Play on a running system changes nothing. After a stop the cycle begins again at 0,
    // while particles still alive are kept.
    if (!_playing) {
        _time = 0;
        _emitDebt = 0;
    }
    _playing = true;
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) Clear();
}

void ParticleSystem::Update() {
    if (IsAlive()) Simulate(Time::deltaTime());
}

Vector3 ParticleSystem::ToWorld(const Vector3& p) const {
    return simulationSpace == ParticleSpace::Local ? transform()->TransformPoint(p) : p;
}

void ParticleSystem::Emit(int count) {
    // The cap is checked before each particle: with 995 living and a maximum of 1000, a count of
    // 20 adds 5. Simulate has already taken the full count off its debt, so the other 15 are not
    // made up later.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        Vector3 pos, dir;
        switch (shape) {
            case ParticleShape::Sphere:
                pos = _rng.insideUnitSphere() * radius;
                // The direction runs from the centre through the start point. A point almost at
                // the centre, as with a radius of 0, gives no usable direction, so a random one is
                // taken.
                dir = pos.sqrMagnitude() > 1e-8f ? pos.normalized() : _rng.onUnitSphere();
                break;
            case ParticleShape::Cone: {
                Vector2 disc = _rng.insideUnitCircle();
                pos = Vector3(disc.x, disc.y, 0) * radius;
                // Spread grows towards the rim, as if the cone's sides were extended back to a point.
                float spread = std::tan(angle * Mathf::Deg2Rad);
                // At the rim the direction leans by the full angle, at the centre not at all. With
                // 25 degrees, halfway out gives 0.5 * tan(25) = 0.233, a lean of about 13 degrees.
                dir = Vector3(disc.x * spread, disc.y * spread, 1).normalized();
                break;
            }
            case ParticleShape::Box:
                pos = Vector3((_rng.value() - 0.5f) * boxSize.x, (_rng.value() - 0.5f) * boxSize.y,
                              (_rng.value() - 0.5f) * boxSize.z);
                dir = Vector3::forward();
                break;
        }
        Particle p;
        // The floor keeps age / lifetime in SizeOf and ColorOf from dividing by zero.
        p.lifetime = std::max(1e-3f, startLifetime.Pick(_rng));
        p.startSize = startSize.Pick(_rng);
        p.startColor = startColor.Pick(_rng);
        float speed = startSpeed.Pick(_rng);
        // World particles take the transform once, at birth, so they stay behind when the object
        // moves. Local ones are stored untransformed and follow it.
        if (simulationSpace == ParticleSpace::World) {
            p.position = transform()->TransformPoint(pos);
            p.velocity = transform()->TransformDirection(dir) * speed;
        } else {
            p.position = pos;
            p.velocity = dir * speed;
        }
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move the living ones first, so new ones start at their birth place.
    Vector3 gravity = Vector3(0, -kGravity * gravityModifier, 0) * dt;
    // Local velocities are in the object's axes, so gravity is turned into them; particles of a
    // tilted object then still fall down in the world.
    if (simulationSpace == ParticleSpace::Local) gravity = transform()->InverseTransformDirection(gravity);
    for (auto& p : _particles) {
        p.age += dt;
        // Velocity changes before position: from rest, with a gravity modifier of 1 and dt = 0.1,
        // velocity becomes -0.981 and the particle drops 0.0981 in that same step.
        p.velocity += gravity;
        p.position += p.velocity * dt;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(), [](auto& p) { return p.age >= p.lifetime; }),
                     _particles.end());
    if (!_playing) return;
    // The window includes its start but not its end, so neighbouring steps within a cycle do not
    // both fire one burst. With steps of 0.25 s, a burst at 0.25 belongs to the second step.
    float before = _time, after = _time + dt;
    for (auto& b : bursts)
        if (b.time >= before && b.time < after) Emit(b.count);
    // Fractions of a particle carry over between steps: at rate 10 and dt = 0.016 each step adds
    // 0.16, so the seventh reaches 1.12, emits one and keeps 0.12. The small tolerance below can
    // leave the debt slightly negative, which later steps pay back.
    _emitDebt += rateOverTime * dt;
    int whole = static_cast<int>(_emitDebt + 1e-4f);  // summed float steps fall just short of whole counts
    _emitDebt -= whole;
    Emit(whole);
    _time = after;
    if (_time >= duration) {
        if (looping) _time = std::fmod(_time, std::max(duration, 1e-3f));
        else _playing = false;
    }
}

float ParticleSystem::SizeOf(const Particle& p) const {
    if (!sizeOverLifetime) return p.startSize;
    // A start size of 2 with multipliers 1 to 0 gives 1.5 after a quarter of the lifetime.
    return p.startSize * Mathf::Lerp(sizeAtStart, sizeAtEnd, p.age / p.lifetime);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    if (!colorOverLifetime) return p.startColor;
    return p.startColor * colorGradient.Evaluate(p.age / p.lifetime);
}

Bounds ParticleSystem::worldBounds() const {
    if (_particles.empty()) return Bounds(transform()->position(), Vector3::zero());
    // The box starts at the first particle rather than at the origin, which would otherwise be
    // taken into the bounds.
    Bounds b(ToWorld(_particles[0].position), Vector3::zero());
    float biggest = 0;
    for (auto& p : _particles) {
        b.Encapsulate(ToWorld(p.position));
        biggest = std::max(biggest, SizeOf(p));
    }
    b.Expand(biggest * transform()->lossyScale().magnitude());
    return b;
}

void ParticleSystem::Collect(const Camera& camera, std::vector<DrawCommand>& out) {
    if (_particles.empty() || !_material) return;
    // Quads in world space spanned by the camera's right and up.
    Vector3 right = camera.transform()->right(), up = camera.transform()->up();
    std::vector<Vector3> v;
    std::vector<Color> c;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    v.reserve(_particles.size() * 4);
    for (auto& p : _particles) {
        Vector3 centre = ToWorld(p.position);
        float h = SizeOf(p) * 0.5f;
        Color col = ColorOf(p);
        int b = static_cast<int>(v.size());
        v.insert(v.end(), {centre - right * h - up * h, centre + right * h - up * h, centre + right * h + up * h,
                           centre - right * h + up * h});
        c.insert(c.end(), {col, col, col, col});
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        // Indices count from this quad's first vertex: the second particle has b = 4 and gets
        // triangles 4, 6, 5 and 4, 7, 6.
        tris.insert(tris.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    }
    // The mesh is reused between calls, so the old triangles go before a possibly shorter vertex
    // list comes in.
    _mesh->Clear();
    _mesh->SetVertices(std::move(v));
    _mesh->SetColors(std::move(c));
    _mesh->SetUVs(std::move(uv));
    _mesh->SetTriangles(std::move(tris));
    // The vertices are already in world space, hence the identity matrix. The command holds raw
    // pointers to a mesh and a material this component owns.
    out.push_back({_mesh.get(), 0, _material.get(), Matrix4x4::identity()});
}

// Settings alone are stored; living particles, the cycle clock, the generator's state and the
// material are not.
void ParticleSystem::Serialize(FieldIO& io) {
    io("duration", duration);
    io("looping", looping);
    io("playOnAwake", playOnAwake);
    io("startLifetime", startLifetime);
    io("startSpeed", startSpeed);
    io("startSize", startSize);
    io("startColor", startColor);
    io("gravityModifier", gravityModifier);
    io("simulationSpace", simulationSpace);
    io("maxParticles", maxParticles);
    io("rateOverTime", rateOverTime);
    io("bursts", bursts);
    io("shape", shape);
    io("radius", radius);
    io("angle", angle);
    io("boxSize", boxSize);
    io("sizeOverLifetime", sizeOverLifetime);
    io("sizeAtStart", sizeAtStart);
    io("sizeAtEnd", sizeAtEnd);
    io("colorOverLifetime", colorOverLifetime);
    io("colorGradient", colorGradient);
}

}  // namespace vb
