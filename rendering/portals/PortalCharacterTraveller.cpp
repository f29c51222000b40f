#include "rendering/portals/PortalCharacterTraveller.h"

#include "character/Character.h"
#include "character/HumanoidOutfit.h"
#include "character/IVesselRide.h"
#include "character/RootMotionRedirect.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/Draw.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/DebugConfig.h"
#include "foundation/audio/SoundController.h"
#include "foundation/services/Service.h"
#include "gameflow/PlayerController.h"
#include "rendering/portals/Portal.h"
#include "rendering/portals/PortalCharacterGraphicsObject.h"

namespace Pellow {

VB_COMPONENT(PortalCharacterTraveller);

using vb::Quaternion;
using vb::Vector3;

namespace {
Vector3 Scaled(const Vector3& v, float length) { return v * length; }
}  // namespace

void PortalCharacterTraveller::Serialize(vb::FieldIO& io) {
    PortalTraveller::Serialize(io);
    io("_characterCenterTransform", _characterCenterTransform);
    io("_characterGraphicsObject", _characterGraphicsObject);
}

void PortalCharacterTraveller::Awake() {
    PortalTraveller::Awake();
    _outfit = gameObject()->GetComponent<HumanoidOutfit>();
    _soundController = ServiceLocator::Service<SoundController>::Get();
}

void PortalCharacterTraveller::Start() {
    if (vb::Transform* centre = _characterCenterTransform.get()) SetCenterTransform(centre);
}

void PortalCharacterTraveller::SetCharacterParts(vb::Transform* centre, vb::GameObject* graphicsObject) {
    _characterCenterTransform = centre;
    _characterGraphicsObject = graphicsObject;
    if (centre) SetCenterTransform(centre);
}

Character* PortalCharacterTraveller::Figure() const { return _outfit ? _outfit->character() : nullptr; }

vb::Transform* PortalCharacterTraveller::CloneAnchor() const {
    if (vb::GameObject* model = _characterGraphicsObject.get()) return model->transform();
    return Point();
}

void PortalCharacterTraveller::EnterPortalThreshold() {
    // Without a configured centre the ragdoll's pelvis decides the crossing.
    if (!_characterCenterTransform && _outfit && _outfit->RagdollPelvis()) {
        _characterCenterTransform = _outfit->RagdollPelvis()->transform();
        SetCenterTransform(_characterCenterTransform.get());
    }
    vb::GameObject* source = _characterGraphicsObject.get();
    if (!source && _outfit && _outfit->AnimatedModel()) {
        source = _outfit->AnimatedModel()->gameObject();
        _characterGraphicsObject = source;
    }
    if (_graphicsObject) {
        _graphicsObject->SetActive(true);
        return;
    }
    if (!source) return;
    // The source's pose follower, made here when the outfit has not added one.
    if (!source->GetComponent<PortalCharacterGraphicsObject>() && _outfit)
        source->AddComponent<PortalCharacterGraphicsObject>()->SetHumanoidOutfit(_outfit.get());
    // 1. The copy; its references into the model point at its own parts.
    vb::GameObject* copy = vb::Instantiate(source);
    copy->SetName("CharacterGraphicsObject");
    // 2. The source keeps no pose follower of its own.
    if (auto* own = source->GetComponent<PortalCharacterGraphicsObject>()) vb::Destroy(own);
    // 3. Beside the source, at its scale.
    if (vb::Transform* parent = source->transform()->parent()) copy->transform()->SetParent(parent, false);
    copy->transform()->SetLocalScale(source->transform()->localScale());
    // 4. Both cut at their screens.
    _originalMaterials = GetMaterials(source);
    _cloneMaterials = GetMaterials(copy);
    // 5. The copy only shows: no root motion, clips or animator.
    if (auto* redirect = copy->GetComponent<RootMotionRedirect>()) vb::DestroyImmediate(redirect);
    if (auto* clips = copy->GetComponent<vb::ClipPlayer>()) vb::DestroyImmediate(clips);
    if (auto* animator = copy->GetComponent<vb::Animator>()) vb::DestroyImmediate(animator);
    // 6. Posed from the rig from now on.
    if (auto* follower = copy->GetComponent<PortalCharacterGraphicsObject>()) follower->Init();
    _graphicsObject = copy;
    copy->SetActive(true);
}

void PortalCharacterTraveller::Teleport(Portal* fromPortal, Portal* toPortal, const Vector3& position,
                                        const Quaternion& rotation) {
    HumanoidOutfit* outfit = _outfit.get();
    Character* character = outfit ? outfit->character() : nullptr;
    if (!character) character = PlayerController::PlayerFigure();
    if (!outfit || !fromPortal || !toPortal) {
        PortalTraveller::Teleport(fromPortal, toPortal, position, rotation);
        return;
    }
    vb::Rigidbody* pelvis = outfit->RagdollPelvis();
    // 1. The ridden vessel, or the pelvis, takes the pose; the rest of the rig moves rigidly with it.
    IVesselRide* vessel = outfit->IsAttachedToVessel() ? outfit->ActiveVessel() : nullptr;
    Vector3 pelvisPosition = position;
    Quaternion pelvisRotation = rotation;
    if (vessel) {
        // A ride carried through is play going on, not a fault: logged as an error it would fail the run.
        vb::Log::Info("From: " + fromPortal->gameObject()->name() + " to portal: " + toPortal->gameObject()->name());
        if (auto* vesselComponent = dynamic_cast<vb::Component*>(vessel)) {
            vesselComponent->transform()->SetPositionAndRotation(position, rotation);
            if (auto* body = vesselComponent->gameObject()->GetComponent<vb::Rigidbody>()) {
                body->SetPosition(position);
                body->SetRotation(rotation);
                body->SetVelocity(fromPortal->GetTeleportedVector(body->velocity()));
                body->SetAngularVelocity(fromPortal->GetTeleportedVector(body->angularVelocity()));
            }
        }
        if (vb::Transform* model = outfit->AnimatedModel())
            model->SetPositionAndRotation(vessel->AnimationAttachmentPosition(), vessel->PelvisAttachmentRotation());
        if (auto* approach = dynamic_cast<IVesselApproach*>(vessel)) pelvisPosition = approach->PelvisAttachmentPoint();
        else pelvisPosition = vessel->AnimationAttachmentPosition();
        pelvisRotation = vessel->PelvisAttachmentRotation();
    }
    if (pelvis) {
        vb::Puppet* puppet = outfit->Puppet();
        const Vector3 oldPosition = pelvis->position();
        const Quaternion oldRotation = pelvis->rotation();
        const Quaternion turn = (pelvisRotation * Quaternion::Inverse(oldRotation)).normalized();
        vb::Transform* root = puppet ? outfit->transform() : nullptr;
        if (puppet && root) {
            // The rig's root goes where the same turn and shift take it; the bodies follow rigidly.
            const Vector3 rootPosition = pelvisPosition + turn * (root->position() - oldPosition);
            puppet->Teleport(rootPosition, (turn * root->rotation()).normalized(), false);
        }
        pelvis->transform()->SetPositionAndRotation(pelvisPosition, pelvisRotation);
        pelvis->SetPosition(pelvisPosition);
        pelvis->SetRotation(pelvisRotation);
    }
    if (character) {
        vb::Transform* axisY = character->AxisHelperY();
        const Quaternion axisRotation = axisY ? axisY->rotation() : character->transform()->rotation();
        // 2. The movement axis carried through; 3. the facing carried and aimed at the next target.
        const Quaternion newAxis = fromPortal->GetTeleportedDirection(axisRotation, false);
        const Quaternion aimed = Quaternion::LookRotation(
            fromPortal->GetTeleportedDirection(axisRotation * Vector3::forward(), true), Vector3::up());
        // 4. The carried axis (red) and the aimed facing (green) for three seconds.
        if (ConfigFinder* configs = ConfigFinder::Instance())
            if (const DebugConfig* debug = configs->DebugConfig(); debug && debug->DrawCharacterTeleportedPosition) {
                vb::Draw::Ray(position, newAxis * Vector3::forward() * 5.0f, vb::Color::red(), 3.0f);
                vb::Draw::Ray(position, aimed * Vector3::forward() * 5.0f, vb::Color::green(), 3.0f);
            }
        // 5. Reversed when the pelvis faces the other way along it.
        if (!vessel && pelvis && Vector3::Dot(pelvis->transform()->right(), newAxis * Vector3::right()) < 0.0f) {
            const Quaternion reversed = Quaternion::LookRotation(newAxis * Vector3::back(), newAxis * Vector3::up());
            character->ChangeAxis(reversed, &newAxis, 0, 0);
            vb::Log::Error("Flipping axis");
        } else if (!vessel) {
            character->ChangeAxis(newAxis, nullptr, 0, 0);
        }
        // 6. Then over a second towards the aim.
        character->ChangeAxis(aimed, nullptr, 1, 1);
        // 7.
        character->CrossedPortalPlane(toPortal);
    }
    // 8. Every body's velocity through the portal, turned to the target; spins without the turn.
    for (vb::Rigidbody* body : outfit->RagdollRigidbodies()) {
        if (!body) continue;
        const Vector3 v = body->velocity();
        const Vector3 w = body->angularVelocity();
        const float speed = v.magnitude(), spin = w.magnitude();
        body->SetVelocity(speed > 0 ? Scaled(fromPortal->GetTeleportedDirection(v / speed, true), speed) : Vector3::zero());
        body->SetAngularVelocity(spin > 0 ? Scaled(fromPortal->GetTeleportedDirection(w / spin, false), spin) : Vector3::zero());
    }
    // 9.
    if (SoundController* sound = _soundController ? _soundController.get() : ServiceLocator::Service<SoundController>::Get())
        sound->PlayPortalPlayer();
    MarkTeleported();
}

}  // namespace Pellow
