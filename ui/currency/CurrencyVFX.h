#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Sprite.h"

namespace vb {
class GameObject;
}

namespace Pellow {

// One burst of coins for a currency counter: the coins spread from where they were earned under their
// own speed and drag, and from an age of 1 s are pulled ever harder onto the target, each reporting its
// share of the amount as it lands. Coins are interface images below this object, which should stretch
// over its canvas; positions are kept in this object's space. Pooled by the counter: it switches itself
// off when its last coin is gone.
class CurrencyVFX : public vb::Component {
public:
    // The most coins one burst carries, whatever the amount.
    static constexpr int cMaxCoins = 30;
    // The picture a coin shows when no coin sprite is set.
    static constexpr const char* kCoinIcon = "coin";
    // A coin this close to the target has landed.
    static constexpr float cArrivalDistance = 0.05f;

    struct Particle {
        vb::Vector3 position;  // in this object's space
        vb::Vector3 velocity;
        float startLifetime = 0;
        float remainingLifetime = 0;
        vb::Ref<vb::GameObject> coin;
    };

    // Coins for an amount: the amount itself up to 15 (at least 1), then 15 more at one per 2, at most 30.
    static int ParticleCount(int gained);
    // One share per coin, the larger shares first; they add up to `gained`.
    static std::vector<int> Increments(int gained);

    void Serialize(vb::FieldIO& io) override;
    void Update() override;

    // Starts one burst from `worldPositionStart` to `targetPosition` (world space) and returns its coin
    // count. `onParticleComplete` gets each landed coin's share; `onComplete` gets `newValue` once no
    // coin is left.
    int PlayVFX(int newValue, int gained, const vb::Vector3& worldPositionStart, const vb::Vector3& targetPosition,
                std::function<void(int)> onParticleComplete, std::function<void(int)> onComplete);

    bool playing() const { return _playing; }
    const std::vector<Particle>& particles() const { return _particles; }
    const std::vector<int>& increments() const { return _increments; }
    int gained() const { return _gained; }
    int gainedPerParticle() const { return _gainedPerParticle; }
    int newValue() const { return _newValue; }
    // A coin's place in world space.
    vb::Vector3 WorldPosition(const Particle& particle) const;
    float startLifetime() const { return _startLifetime; }

private:
    vb::Routine PlayRoutine(int particleCount, vb::Vector3 targetPosition);
    vb::Routine PlayDelayed(const char* group, float pitch, float delay);
    void Emit();
    vb::GameObject* TakeCoin();
    void ReleaseCoin(Particle& particle);
    // Moves the coin images onto their particles.
    void SyncCoins();

    // Look and motion of the coins. The lifetime stays above 2 s so that every coin lands before it
    // would fade (the pull ends on the target at an age of 2 s).
    float _startLifetime = 3.0f;
    float _startSpeedMin = 250.0f, _startSpeedMax = 700.0f;
    float _drag = 4.0f;
    float _emitRadius = 12.0f;
    int _maxParticles = cMaxCoins;
    vb::Vector2 _coinSize{56, 56};
    vb::Color _coinColor{1.0f, 0.82f, 0.2f, 1.0f};
    vb::Sprite _coinSprite;

    int _gained = 0;
    int _gainedPerParticle = 0;
    int _newValue = 0;
    bool _playing = false;
    vb::Vector3 _origin;
    std::vector<int> _increments;
    std::vector<Particle> _particles;
    std::vector<vb::Ref<vb::GameObject>> _coins;
    std::function<void(int)> _onParticleComplete;
    std::function<void(int)> _onComplete;
};

}  // namespace Pellow
