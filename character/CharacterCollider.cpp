/*
 * Sorts trigger contacts on the figure's sphere by tag and turns them into a bounce, a cannon
 * entry or a death. OnTriggerEnter settles what being tucked means; TrampolineHit and CannonHit
 * then ask the mechanic whether the pelvis arrived at an acceptable angle, and call the
 * Character's landing method or Kill. Init has to run first, because without a character a contact
 * is dropped. After the tag handling the contact goes on to the Character and then to the optional
 * hook.
 */
#include "character/CharacterCollider.h"

#include "liveops/AnalyticsService.h"

#include <optional>

#include "character/Character.h"
#include "character/CharacterUtils.h"
#include "character/HumanoidOutfit.h"
#include "character/MechanicHandoffs.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "foundation/config/CannonConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/PlayerConfig.h"

namespace Pellow {

VB_COMPONENT(CharacterCollider);

namespace {
constexpr float kDelayedDeath = 1.0f;

const PlayerConfig& Player() {
    static const PlayerConfig defaults;
    PlayerConfig* config = ConfigFinder::Instance()->PlayerConfig();
    return config ? *config : defaults;
}
// A missing game config counts as easy trampolines being on.
bool EasyTrampolines() {
    GameConfig* game = ConfigFinder::Instance()->GameConfig();
    return !game || game->UseEasyTrampolines;
}
// Without a cannon config this is false, so a tucked figure dies at the cannon.
bool CanEnterCannonWhileTucked() {
    CannonConfig* cannon = ConfigFinder::Instance()->CannonConfig();
    return cannon && cannon->CanEnterCannonWhileTucked;
}
}  // namespace

void CharacterCollider::Serialize(vb::FieldIO& io) { io("radius", _radius); }

void CharacterCollider::Init(Character* character) {
    _character = character;
    _sphereCollider = GetComponent<vb::SphereCollider>();
}

// Before Init has fetched the sphere, the value is only stored.
void CharacterCollider::SetRadius(float radius) {
    _radius = radius;
    if (_sphereCollider) _sphereCollider->SetRadius(radius);
}

void CharacterCollider::OnTriggerEnter(vb::Collider* other) {
    Character* c = _character.get();
    if (!other || !c) return;
    vb::GameObject* object = other->gameObject();
    if (object->CompareTag("Trampoline")) {
        // Being tucked is fatal here only with easy trampolines off. That kill bypasses
        // TrampolineHit, so the pad is not told to bounce.
        if (!EasyTrampolines() && c->Tucked()) {
            c->Kill(InjuryType::Body, 0);
        } else {
            TrampolineHit(other);
        }
        if (HumanoidOutfit* rig = c->Rig()) rig->ToggleRagdollGravity(true);
    } else if (object->CompareTag("Cannon")) {
        if (CanEnterCannonWhileTucked() || !c->Tucked()) {
            CannonHit(other);
        } else {
            c->Kill(InjuryType::Body, 0);
        }
    } else if (object->CompareTag("LevelFail")) {
        c->Kill(InjuryType::Body, 0);
    }
    // The win and pickup volumes are the figure's own business.
    c->OnTriggerEnter(other);
    if (_onTriggerHit) _onTriggerHit(other);
}

void CharacterCollider::TrampolineHit(vb::Collider* other) {
    Character* c = _character.get();
    HumanoidOutfit* rig = c->Rig();
    auto* trampoline = CharacterUtils::FindHandoff<ITrampolineHandoff>(other->gameObject());
    if (!trampoline || !trampoline->ReadyForBounce() || !rig || !rig->RagdollPelvis()) return;
    vb::Transform* pelvis = rig->RagdollPelvis()->transform();
    vb::Transform* head = rig->GetHeadTransform();
    // Points from the head to the pelvis, and is zero when the rig has no head transform.
    const vb::Vector3 pelvisHead = pelvis->position() - (head ? head->position() : pelvis->position());
    // The pad bounces before the angle is judged, so it also reacts to a landing that kills.
    trampoline->Bounce();
    if (_noDeathByTrampoline || AnalyticsService::ABTestNoDeathByTrampoline ||
        (trampoline->PelvisAtCorrectTrampolineAngle(pelvisHead, Player()) && c->Alive())) {
        c->LandedOnTrampoline(trampoline);
        return;
    }
    // With easy trampolines the type stays Head, which makes Kill play the head effects; otherwise
    // the pad works it out from the pelvis.
    InjuryType type = InjuryType::Head;
    if (EasyTrampolines()) {
        rig->SetLastFailObjectName("Trampoline");
    } else {
        type = trampoline->GetInjuryType(pelvis);
    }
    c->Kill(type, kDelayedDeath);
    // Thrown back off the pad, at half the bounce.
    rig->ShootRagdoll(trampoline->GetBounceVelocity(std::nullopt) * 0.5f, true);
}

void CharacterCollider::CannonHit(vb::Collider* other) {
    Character* c = _character.get();
    HumanoidOutfit* rig = c->Rig();
    auto* cannon = CharacterUtils::FindHandoff<ICannonHandoff>(other->gameObject(), false);
    if (!cannon || !rig || !rig->RagdollPelvis()) return;
    // A bad entry only kills: unlike the trampoline, the cannon does not throw the ragdoll back.
    if (cannon->PelvisAtCorrectCannonAngle(rig->RagdollPelvis()->transform(), Player()) && c->Alive()) {
        c->LandedOnCanon(cannon);
        return;
    }
    c->Kill(cannon->GetInjuryType(rig->RagdollPelvis()->transform()), kDelayedDeath);
}

}  // namespace Pellow
