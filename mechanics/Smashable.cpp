/*
 * Runs a smash and its undoing. Contacts are filtered by the event flags and then by tag or layer,
 * while the dunk is polled in Update; these paths all end in Smash, which other code can also call
 * directly. They share _hasBeenSmashed, which keeps contacts and polling from smashing again until
 * Reset clears it. Awake has to run before Reset, since it records the pose and constraints that
 * Reset writes back.
 */
#include "mechanics/Smashable.h"

#include <algorithm>

#include "character/Character.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "mechanics/PlayRandom.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "gameflow/LevelGoal.h"
#include "gameflow/PlayerController.h"
#include "mechanics/SmashableShard.h"
#include "rendering/cameras/CameraShakeCustom.h"

namespace Pellow {

VB_COMPONENT(Smashable);

void Smashable::Serialize(vb::FieldIO& io) {
    io("_smashEventType", _smashEventType);
    io("_particles", _particles);
    io("_explosionCentrePoint", _explosionCentrePoint);
    io("_rigidbody", _rigidbody);
    io("_rigidbodiesToUnfreeze", _rigidbodiesToUnfreeze);
    io("_collider", _collider);
    io("_tags", _tags);
    io("_layers", _layers);
    io("_smashableShards", _smashableShards);
    io("_forceMultiplier", _forceMultiplier);
    io("_forceRandomThreshold", _forceRandomThreshold);
}

void Smashable::CheckData(std::vector<std::string>& problems) const {
    if (!_smashableShards.empty() && !_explosionCentrePoint)
        problems.push_back("field '_explosionCentrePoint': no centre point set, but the object has " +
                           std::to_string(_smashableShards.size()) + " pieces to shoot away from it");
}

// Stores one constraint entry per reference, None for an empty one, so that an index means the
// same body in both lists when Reset restores them.
void Smashable::Awake() {
    _startPosition = transform()->position();
    _startRotation = transform()->rotation();
    _initialConstraints.clear();
    for (const auto& body : _rigidbodiesToUnfreeze)
        _initialConstraints.push_back(body ? body->constraints() : vb::RigidbodyConstraints::None);
}

void Smashable::OnEnable() {
    _reset.Subscribe(this, [this] { Reset(); });
}

void Smashable::OnDisable() { _reset.Unsubscribe(); }

bool Smashable::ContainsTag(const std::string& tag) const {
    return std::find(_tags.begin(), _tags.end(), tag) != _tags.end();
}

bool Smashable::ContainsLayer(int layer) const { return vb::Layers::MaskContains(_layers, layer); }

// The flags combine as bits: a stored value of 10 is 2 + 8, so collisions and dunks smash the
// object but triggers do not.
void Smashable::OnCollisionEnter(const vb::Collision& collision) {
    if (Listens(SmashEventType::OnCollision)) ContactTest(collision.gameObject());
}

void Smashable::OnTriggerEnter(vb::Collider* other) {
    if (other && Listens(SmashEventType::OnTrigger)) ContactTest(other->gameObject());
}

// The smashed check matters because HasDunked may stay true over several frames, and each of them
// would otherwise shoot the pieces again.
void Smashable::Update() {
    if (!Listens(SmashEventType::OnDunk) || _hasBeenSmashed) return;
    if (Character* figure = PlayerController::PlayerFigure(); figure && figure->HasDunked()) Smash();
}

// A match in either list is enough; the tag and the layer need not both fit.
void Smashable::ContactTest(vb::GameObject* other) {
    if (_hasBeenSmashed || !other) return;
    if (ContainsTag(other->tag()) || ContainsLayer(other->layer())) Smash();
}

void Smashable::Smash() {
    // As a trigger the collider stops blocking bodies, so the pieces and the figure can move
    // through the space the whole object filled.
    if (vb::Collider* collider = _collider.get()) collider->SetIsTrigger(true);
    if (vb::Rigidbody* body = _rigidbody.get()) body->SetConstraints(vb::RigidbodyConstraints::None);
    vb::Transform* centre = _explosionCentrePoint.get();
    if (!centre && !_smashableShards.empty())
        vb::Log::Warning("Smashable " + gameObject()->name() +
                         " has pieces but no explosion centre point: they fall without a push");
    for (const auto& ref : _smashableShards) {
        SmashableShard* shard = ref.get();
        if (!shard) continue;
        // Without a centre there is nothing to fly away from: the piece is only let go.
        vb::Vector3 direction;
        if (centre) {
            vb::Vector3 offset = shard->transform()->position() - centre->position();
            // A piece sitting on the centre has no usable direction, so it keeps the default
            // vector instead of being normalized from almost zero length.
            if (offset.magnitude() > 0.00001f) direction = offset.normalized();
        }
        // Drawn anew for each piece: a multiplier of 5 with a threshold of 2 gives a strength from
        // 3 to 7, and a threshold of 0 gives exactly the multiplier.
        const float strength =
            PlayRandom::Generator().Range(_forceMultiplier - _forceRandomThreshold, _forceMultiplier + _forceRandomThreshold);
        shard->Shoot(direction * strength);
    }
    if (_particles) _particles->Play();
    CameraShakeCustom::ShakeAll(CameraShakeStrength::Medium);
    _hasBeenSmashed = true;
    for (const auto& body : _rigidbodiesToUnfreeze)
        if (body) body->SetConstraints(vb::RigidbodyConstraints::None);
    if (LevelGoal* goal = GetComponent<LevelGoal>()) goal->SetComplete();
}

// The object's own body comes back fully frozen whatever it was set to before, while the listed
// bodies get their recorded constraints.
void Smashable::Reset() {
    if (vb::Rigidbody* body = _rigidbody.get()) body->SetConstraints(vb::RigidbodyConstraints::FreezeAll);
    if (vb::Collider* collider = _collider.get()) collider->SetIsTrigger(false);
    _hasBeenSmashed = false;
    transform()->SetPositionAndRotation(_startPosition, _startRotation);
    for (const auto& shard : _smashableShards)
        if (shard) shard->Reset();
    for (size_t i = 0; i < _rigidbodiesToUnfreeze.size() && i < _initialConstraints.size(); ++i)
        if (vb::Rigidbody* body = _rigidbodiesToUnfreeze[i].get()) body->SetConstraints(_initialConstraints[i]);
}

}  // namespace Pellow
