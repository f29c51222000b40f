/*
 * Swaps an intact board for its loose pieces and back again. The pieces and their starting poses
 * are gathered once, and Smash and Reset both work from that record. Smash shows the pieces and
 * throws them roughly along the board's forward axis; Reset returns them to the recorded poses and
 * freezes them.
 */
#include "mechanics/Backboard.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "mechanics/PlayRandom.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Draw.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/HoopConfig.h"
#include "mechanics/RedirectRule.h"

namespace Pellow {

VB_COMPONENT(Backboard);

void Backboard::Serialize(vb::FieldIO& io) {
    io("_backboardFull", _backboardFull);
    io("_backboardFractureContainer", _backboardFractureContainer);
}

void Backboard::Awake() {
    if (ConfigFinder* configs = ConfigFinder::Instance()) _hoopConfig = configs->HoopConfig();
    CollectFractures();
}

void Backboard::CollectFractures() {
    // The flag is set only when a container exists. A second pass would list pieces twice and
    // could record poses already scattered by a smash.
    if (_collected || !_backboardFractureContainer) return;
    _collected = true;
    // The pieces are hidden until the smash, so inactive ones count too.
    for (vb::Rigidbody* body : _backboardFractureContainer->GetComponentsInChildren<vb::Rigidbody>(true)) {
        // The three lists share one index, which Reset relies on, so they must grow together.
        _fractures.emplace_back(body);
        _initialFracturePositions.push_back(body->transform()->position());
        _initialFractureRotations.push_back(body->transform()->rotation());
    }
}

void Backboard::Smash() {
    CollectFractures();
    if (_backboardFull) _backboardFull->SetActive(false);
    if (_backboardFractureContainer) _backboardFractureContainer->SetActive(true);
    float force = _hoopConfig ? _hoopConfig->BackboardSmashForce : 10.0f;
    float angular = _hoopConfig ? _hoopConfig->BackboardSmashAngularForce : 10.0f;
    for (auto& ref : _fractures) {
        vb::Rigidbody* body = ref.get();
        if (!body) continue;
        body->gameObject()->SetActive(true);
        // Comes before the velocities, since a kinematic body is not driven by them.
        body->SetIsKinematic(false);
        // The random offset is at most 0.2 long, so pieces spread by about 11 degrees at most.
        // With the fallback force of 10, speeds fall between 2 and 10.
        vb::Vector3 direction =
            (transform()->forward() + PlayRandom::Generator().insideUnitSphere() * 0.2f).normalized();
        body->SetVelocity(direction * force * PlayRandom::Generator().Range(0.2f, 1.0f));
        body->SetAngularVelocity(PlayRandom::Generator().insideUnitSphere() * angular);
        vb::Draw::Ray(body->transform()->position(), direction, vb::Color::blue(), 3.0f);
    }
    _smashed = true;
}

void Backboard::Reset() {
    CollectFractures();
    if (_backboardFull) _backboardFull->SetActive(true);
    if (_backboardFractureContainer) _backboardFractureContainer->SetActive(false);
    for (size_t i = 0; i < _fractures.size(); ++i) {
        vb::Rigidbody* body = _fractures[i].get();
        if (!body) continue;
        // These are world poses from the time of collection, so they do not follow a board moved
        // since then.
        body->transform()->SetPositionAndRotation(_initialFracturePositions[i], _initialFractureRotations[i]);
        body->SetIsKinematic(true);
        body->gameObject()->SetActive(false);
    }
}

}  // namespace Pellow
