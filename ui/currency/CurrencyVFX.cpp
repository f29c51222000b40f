/*
 * Flies coins from a start point to a target and reports each one's share as it lands. PlayVFX
 * stores the shares and callbacks and starts PlayRoutine, which emits coins one per frame, pulls
 * those older than a second to the target, then calls onComplete and deactivates the object.
 * Update meanwhile drifts, slows and ages the same _particles. Their positions are in this
 * object's local space, and SyncCoins copies them to pooled coin objects. An object carries one
 * burst at a time, since PlayVFX overwrites this state.
 */
#include "ui/currency/CurrencyVFX.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundManager.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"

namespace Pellow {

VB_COMPONENT(CurrencyVFX);

// Up to 15 there is one coin per unit; above that, one more for every two units, at least 1 and at
// most 15 extra. So 16 gives 16 and 20 gives 15 + 2 = 17, before the cMaxCoins cap. Zero and
// negative amounts give one coin.
int CurrencyVFX::ParticleCount(int gained) {
    if (gained <= 15) return std::max(1, gained);
    return std::min(cMaxCoins, 15 + vb::Mathf::Clamp((gained - 15) / 2, 1, 15));
}

// The shares add up to the amount exactly, larger ones first. For 20 over 17 coins, per is 1 and 3
// are left over, so three coins carry 2 and fourteen carry 1. A spend of 30 is one coin carrying
// -30.
std::vector<int> CurrencyVFX::Increments(int gained) {
    int count = ParticleCount(gained);
    int per = gained / count;
    int remainder = gained - per * count;
    std::vector<int> increments(static_cast<size_t>(count), per);
    for (int i = 0; i < remainder; ++i) increments[static_cast<size_t>(i)] = per + 1;
    return increments;
}

void CurrencyVFX::Serialize(vb::FieldIO& io) {
    io("startLifetime", _startLifetime);
    io("startSpeedMin", _startSpeedMin);
    io("startSpeedMax", _startSpeedMax);
    io("drag", _drag);
    io("emitRadius", _emitRadius);
    io("maxParticles", _maxParticles);
    io("coinSize", _coinSize);
    io("coinColor", _coinColor);
    io("coinSprite", _coinSprite);
}

int CurrencyVFX::PlayVFX(int newValue, int gained, const vb::Vector3& worldPositionStart,
                         const vb::Vector3& targetPosition, std::function<void(int)> onParticleComplete,
                         std::function<void(int)> onComplete) {
    _gained = gained;
    _newValue = newValue;
    // Converted with the transform as it is now, so the object has to be in place under its parent
    // before the call.
    _origin = transform()->InverseTransformPoint(worldPositionStart);
    _origin.z = 0;
    _onParticleComplete = std::move(onParticleComplete);
    _onComplete = std::move(onComplete);
    int count = ParticleCount(gained);
    _gainedPerParticle = gained / count;
    _increments = Increments(gained);
    _playing = true;
    vb::StartRoutine(this, PlayRoutine(count, targetPosition));
    return count;
}

vb::Vector3 CurrencyVFX::WorldPosition(const Particle& particle) const {
    return transform()->TransformPoint(particle.position);
}

void CurrencyVFX::Emit() {
    // At the limit the coin is skipped, not queued for later.
    if (static_cast<int>(_particles.size()) >= _maxParticles) return;
    Particle p;
    vb::Vector2 spot = vb::Random::insideUnitCircle() * _emitRadius;
    p.position = _origin + vb::Vector3{spot.x, spot.y, 0};
    vb::Vector2 dir = vb::Random::insideUnitCircle();
    // A vector this short has no usable direction to normalize, so the coin goes straight up.
    if (dir.sqrMagnitude() < 1e-6f) dir = {0, 1};
    dir = dir.normalized();
    float speed = vb::Random::Range(_startSpeedMin, _startSpeedMax);
    p.velocity = vb::Vector3{dir.x, dir.y, 0} * speed;
    p.startLifetime = _startLifetime;
    p.remainingLifetime = _startLifetime;
    p.coin = TakeCoin();
    _particles.push_back(std::move(p));
    SyncCoins();
}

void CurrencyVFX::Update() {
    // The coins' own motion; the pull towards the target runs in the routine after it.
    float dt = vb::Time::deltaTime();
    if (_particles.empty() || dt <= 0) return;
    // Exponential decay slows the coins alike at any frame rate: one step of dt damps the velocity
    // as much as two of dt / 2.
    float damping = std::exp(-_drag * dt);
    std::vector<Particle> alive;
    alive.reserve(_particles.size());
    for (Particle& p : _particles) {
        p.remainingLifetime -= dt;
        // A coin that runs out of lifetime is put away without reporting a share.
        if (p.remainingLifetime <= 0) {
            ReleaseCoin(p);
            continue;
        }
        p.velocity = p.velocity * damping;
        p.position = p.position + p.velocity * dt;
        alive.push_back(std::move(p));
    }
    _particles = std::move(alive);
    SyncCoins();
}

// The target is taken by value because the routine runs on after PlayVFX has returned, when the
// caller's vector may be gone.
vb::Routine CurrencyVFX::PlayRoutine(int particleCount, vb::Vector3 targetPosition) {
    for (int i = 0; i < particleCount; ++i) {
        Emit();
        co_await vb::WaitForNextFrame();
    }
    vb::Vector3 target = transform()->InverseTransformPoint(targetPosition);
    target.z = 0;
    // Starts at the limit just to enter the loop. Each pass sets it to the count before landings,
    // so after the last landing one more pass, with an empty list, ends the loop.
    int alive = _maxParticles;
    size_t next = 0;
    while (alive > 0) {
        alive = static_cast<int>(_particles.size());
        std::vector<Particle> staying;
        staying.reserve(_particles.size());
        std::vector<int> landed;
        for (Particle& p : _particles) {
            float age = p.startLifetime - p.remainingLifetime;
            if (age < 1.0f) {
                staying.push_back(std::move(p));
                continue;
            }
            // The pull is a fraction of the remaining distance that grows with age: at 1.25
            // seconds a quarter of what is left in that frame, at 2 seconds all of it, which puts
            // the coin on the target.
            float t = vb::Mathf::Clamp(age - 1.0f, 0.0f, 1.0f);
            p.position = p.position + (target - p.position) * t;
            if (vb::Vector3::Distance(p.position, target) >= cArrivalDistance) {
                vb::StartRoutine(this, PlayDelayed("GenericWhoosh", vb::Random::Range(1.0f, 1.7f),
                                                   vb::Random::Range(0.0f, 0.3f)));
                staying.push_back(std::move(p));
            } else {
                ReleaseCoin(p);
                // Shares are handed out in order of landing and do not belong to particular coins.
                if (next < _increments.size()) landed.push_back(_increments[next++]);
            }
        }
        _particles = std::move(staying);
        SyncCoins();
        // Reported after the list is settled: a callback may start another burst of the same counter.
        for (int increment : landed)
            if (_onParticleComplete) _onParticleComplete(increment);
        co_await vb::WaitForNextFrame();
    }
    _playing = false;
    // The callbacks are cleared before the call and the object goes inactive after it, so an award
    // started from onComplete cannot take this burst while it is still finishing.
    auto onComplete = std::move(_onComplete);
    _onComplete = nullptr;
    _onParticleComplete = nullptr;
    if (onComplete) onComplete(_newValue);
    gameObject()->SetActive(false);
}

// Only the pointer is kept across the wait, so the group name must outlive it, as a string literal
// does.
vb::Routine CurrencyVFX::PlayDelayed(const char* group, float pitch, float delay) {
    co_await vb::WaitForSeconds(delay);
    vb::SoundManager::Play(group, 1.0f, pitch);
}

// Takes a switched-off coin first. Size, colour and picture are applied only when a coin is made;
// a reused one keeps its look.
vb::GameObject* CurrencyVFX::TakeCoin() {
    for (auto& coin : _coins)
        if (coin && !coin->activeSelf()) {
            coin->SetActive(true);
            return coin.get();
        }
    vb::GameObject* coin = vb::GameObject::Create("Coin", gameObject()->scene());
    coin->transform()->SetParent(transform(), false);
    auto* rt = coin->AddComponent<vb::RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta(_coinSize);
    if (_coinSprite.valid() || !_coinSprite.texturePath.empty()) {
        auto* image = coin->AddComponent<vb::Image>();
        image->SetRaycastTarget(false);
        image->SetColor(_coinColor);
        // Loaded on first need and kept in _coinSprite, so later coins use the same sprite.
        if (!_coinSprite.valid()) _coinSprite = vb::Sprite::FromFile(_coinSprite.texturePath);
        image->SetSprite(_coinSprite);
    } else {
        // Without a sprite the coin is the interface's coin picture.
        auto* picture = coin->AddComponent<vb::Text>();
        picture->SetRaycastTarget(false);
        picture->SetColor(_coinColor);
        picture->SetIcon(std::string(kCoinIcon));
        picture->SetAlignment(vb::TextAnchor::MiddleCenter);
        picture->SetHorizontalOverflow(vb::Text::HorizontalWrapMode::Overflow);
        picture->SetVerticalOverflow(vb::Text::VerticalWrapMode::Overflow);
        picture->SetFontSize(static_cast<int>(_coinSize.y));
    }
    _coins.emplace_back(coin);
    return coin;
}

// Switching the object off is what makes it free for TakeCoin; _coins still holds it after the
// particle lets go.
void CurrencyVFX::ReleaseCoin(Particle& particle) {
    if (particle.coin) particle.coin->SetActive(false);
    particle.coin.Reset(nullptr);
}

void CurrencyVFX::SyncCoins() {
    // Coins are anchored at the centre of this rectangle, so their anchored position is their place
    // relative to it.
    auto* self = GetComponent<vb::RectTransform>();
    vb::Vector2 centre = self ? self->rect().center() : vb::Vector2::zero();
    for (Particle& p : _particles) {
        if (!p.coin) continue;
        auto* rt = p.coin->GetComponent<vb::RectTransform>();
        // With the centre at (0, 50), a coin at local (10, 70) gets the anchored position (10,
        // 20).
        vb::Vector2 place{p.position.x - centre.x, p.position.y - centre.y};
        if (rt)
            rt->SetAnchoredPosition(place);
        else
            p.coin->transform()->SetLocalPosition(p.position);
    }
}

}  // namespace Pellow
