/*
 * Creates the carried prop, places it at the hand and lets it go. Placement and dropping both wait
 * until the rig is set up, and placement stops once the prop reports itself dropped. The character
 * must be given through Init first, since both do nothing without it.
 */
#include "character/CharacterProps.h"

#include "character/Character.h"
#include "character/CharacterOutfit.h"
#include "character/HeldProp.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Muscle.h"
#include "engine/puppet/Puppet.h"

namespace Pellow {

VB_COMPONENT(CharacterProps);

HeldProp* CharacterProps::CreateAndActivateProp(const std::string& propPrefab) {
    // The old props go first, so a prefab that fails to load leaves the figure with no prop and
    // the caller gets null.
    DestroyAllProps();
    vb::GameObject* instance = vb::SceneFile::InstantiatePrefab(propPrefab, transform());
    HeldProp* prop = instance ? instance->GetComponent<HeldProp>() : nullptr;
    ActivateProp(prop);
    return prop;
}

void CharacterProps::ActivateProp(HeldProp* prop) {
    // Stored before the null test, so a null prop also clears the earlier one.
    _activeProp = prop;
    _lastHeldProp = prop;
    if (!prop) {
        vb::Log::Error("Active prop is null, cant init");
        return;
    }
    prop->gameObject()->SetActive(true);
    prop->Init(_character.get());
    prop->Reset();
    _propInUse = true;
}

void CharacterProps::DestroyAllProps() {
    for (int i = 0; i < transform()->childCount(); ++i) vb::Destroy(transform()->GetChild(i)->gameObject());
}

void CharacterProps::Reset() {
    if (_activeProp) _activeProp->Reset();
}

void CharacterProps::PositionProp() {
    Character* c = _character.get();
    HeldProp* prop = _activeProp.get();
    // The ragdoll copy of the hand point exists only once the rig is set up.
    if (!c || !c->Outfit() || !c->Outfit()->RigReady() || !prop || prop->Dropped()) return;
    HumanoidOutfit* rig = c->Outfit()->Outfit();
    vb::Transform* a = rig->HeldPropPoint();
    vb::Transform* b = rig->HeldPropPointRagdoll();
    if (!a || !b) return;
    float m = vb::Mathf::Clamp01(rig->Puppet()->mappingWeight());
    vb::Transform* t = prop->transform();
    // Weight 0 keeps the prop at the animated hand point and 1 at the ragdoll's. With the points
    // 0.4 apart, a weight of 0.25 puts it 0.1 from the animated one.
    t->SetPosition(a->position() + (b->position() - a->position()) * m);
    vb::Muscle* hand = rig->RightHandMuscle();
    if (rig->UseRagdollHandForPropRotation() && hand && hand->rigidbody())
        t->SetRotation(hand->rigidbody()->rotation());
    else
        t->SetRotation(vb::Quaternion::Lerp(a->rotation(), b->rotation(), m));
    // A kinematic body is not moved by forces, so physics doesn't pull the prop away from the
    // position set here.
    if (prop->rigidbody()) prop->rigidbody()->SetIsKinematic(true);
}

void CharacterProps::DropProp() {
    HeldProp* prop = _activeProp.get();
    Character* c = _character.get();
    if (!prop || !c || !c->Outfit() || !c->Outfit()->RigReady()) return;
    HumanoidOutfit* rig = c->Outfit()->Outfit();
    vb::Muscle* left = rig->LeftHandMuscle();
    vb::Muscle* right = rig->RightHandMuscle();
    if (!left || !right || !left->rigidbody() || !right->rigidbody()) return;
    float t = vb::Mathf::Clamp01(c->LeftRightHandT());
    // The prop leaves with a blend of both hands' motion, where 0 is the left hand and 1 the
    // right. Speeds of 2 and 6 at 0.25 give 3.
    vb::Vector3 v = vb::Vector3::Lerp(left->rigidbody()->velocity(), right->rigidbody()->velocity(), t);
    vb::Vector3 w = vb::Vector3::Lerp(left->rigidbody()->angularVelocity(), right->rigidbody()->angularVelocity(), t);
    prop->Drop(v, w);
}

}  // namespace Pellow
