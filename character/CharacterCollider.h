#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Collider;
class SphereCollider;
}  // namespace vb

namespace Pellow {

class Character;

// The trigger sphere that follows the figure's centre of mass and decides what a trampoline, a cannon
// or a level-fail volume does to the figure.
class CharacterCollider : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Init(Character* character);
    void SetRadius(float radius);
    float Radius() const { return _radius; }
    void OnTriggerEnter(vb::Collider* other) override;

    // The live-tuning switch under which every trampoline contact is a bounce, whatever the angle.
    void SetNoDeathByTrampoline(bool on) { _noDeathByTrampoline = on; }
    // Called with every trigger contact when set.
    void SetOnTriggerHit(std::function<void(vb::Collider*)> hit) { _onTriggerHit = std::move(hit); }

private:
    void TrampolineHit(vb::Collider* other);
    void CannonHit(vb::Collider* other);

    float _radius = 1.0f;
    vb::Ref<Character> _character;
    vb::Ref<vb::SphereCollider> _sphereCollider;
    bool _noDeathByTrampoline = false;
    std::function<void(vb::Collider*)> _onTriggerHit;
};

}  // namespace Pellow
