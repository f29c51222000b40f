/*
 * Holds what the movement variants share: finding the body, character and tuning, the test for
 * being in play, and the damping used in and out of play.
 */
#include "character/CharacterMovement.h"

#include "character/Character.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/config/ConfigFinder.h"

namespace Pellow {

void CharacterMovement::Awake() {
    _character = GetComponent<Character>();
    if (ConfigFinder* configs = ConfigFinder::Instance()) _playerConfig = configs->PlayerConfig();
    _rigidBody = GetComponent<vb::Rigidbody>();
}

void CharacterMovement::PositionDamping(const vb::Vector3& damping) {
    // Damping is the share of speed lost per call on each axis: 0.1 turns a speed of 5 into 4.5.
    if (_rigidBody) _rigidBody->SetVelocity(vb::Vector3::Scale(_rigidBody->velocity(), vb::Vector3::one() - damping));
}

bool CharacterMovement::InPlay() const {
    Character* c = _character.get();
    return c && c->IsGameInProgress() && c->Alive() && !c->LevelComplete();
}

void CharacterMovement::IdleStep() { PositionDamping({0.1f, 0.1f, 0.1f}); }

}  // namespace Pellow
