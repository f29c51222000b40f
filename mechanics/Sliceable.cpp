/*
 * Cuts a level object in two when a held slicer touches it, drives the halves apart and restores
 * the object at a game reset. A trigger contact starts CutRoutine, which builds the cutting plane
 * a frame later and hands it to the object slicer; the outcome arrives in SliceResult, which marks
 * both halves and starts the push. One half carries on as the original and the other is a copy,
 * told apart by _isOriginal. While _sliced is set, contacts start no further cut and Update damps
 * the drift. OnReset depends on the shape, material and pose that Start recorded.
 */
#include "mechanics/Sliceable.h"

#include "character/Character.h"
#include "character/HeldProp.h"
#include "character/HeldSlicer.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "mechanics/PlayRandom.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Plane.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Draw.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/slice/ObjectSlicer.h"
#include "foundation/audio/SoundController.h"
#include "foundation/audio/VibrationController.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/DebugConfig.h"
#include "foundation/config/GameConfig.h"
#include "rendering/portals/PortalTraveller.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelGoal.h"
#include "gameflow/PlayerController.h"
#include "mechanics/ExplosiveSliceable.h"

namespace Pellow {

VB_COMPONENT(Sliceable);

namespace {
constexpr const char* kSliceableLayer = "Sliceable";

// Lengths up to 0.00001 give zero instead of a division by almost nothing. CutRoutine reads the
// zero vector as "no plane", and in PushApartRoutine it means no push when both centres of mass
// coincide.
vb::Vector3 NormalisedOrZero(const vb::Vector3& v) {
    return v.magnitude() > 0.00001f ? v.normalized() : vb::Vector3::zero();
}
}  // namespace

// An empty shader name stands for "no slicing material set"; CheckData and PickCutMaterial both
// test for it, so it has to be in place before the fields are read.
Sliceable::Sliceable() { _defaultSliceMaterial.shader.clear(); }

void Sliceable::Serialize(vb::FieldIO& io) {
    io("_freezeType", _freezeType);
    io("_breakApartForceMultiplier", _breakApartForceMultiplier);
    io("_materialType", _materialType);
    io("_useSliceMaterial", _useSliceMaterial);
    io("_defaultSliceMaterial", _defaultSliceMaterial);
    io("_sliceColour", _sliceColour);
    io("_preSliceVFX", _preSliceVFX);
    io("_sliceVFX", _sliceVFX);
    io("_postSliceVFX", _postSliceVFX);
    io("_flameTrailsObject", _flameTrailsObject);
    io("_rigidBody", _rigidBody);
}

// Reports set-up problems without changing the object. A body on the object is accepted when the
// field is empty, because Awake falls back to it in the same way.
void Sliceable::CheckData(std::vector<std::string>& problems) const {
    if (!_rigidBody && !GetComponent<vb::Rigidbody>()) problems.push_back("field '_rigidBody': no rigid body set or on the object");
    if (!GetComponent<vb::ObjectSlicer>()) problems.push_back("no ObjectSlicer on the object");
    bool convexMesh = false;
    for (vb::MeshCollider* c : gameObject()->GetComponents<vb::MeshCollider>()) convexMesh |= c->convex();
    if (!convexMesh) problems.push_back("no convex MeshCollider on the object");
    if (gameObject()->layer() != vb::Layers::NameToLayer(kSliceableLayer))
        problems.push_back("layer '" + vb::Layers::LayerToName(gameObject()->layer()) + "': a sliceable must be on \"" +
                           kSliceableLayer + "\"");
    if (_useSliceMaterial && _defaultSliceMaterial.shader.empty())
        problems.push_back("field '_defaultSliceMaterial': no slicing material set");
}

void Sliceable::Awake() {
    if (!_rigidBody) _rigidBody = GetComponent<vb::Rigidbody>();
    _objectSlicer = GetComponent<vb::ObjectSlicer>();
    // The cut faces' material, chosen as the object loads.
    if (vb::ObjectSlicer* slicer = _objectSlicer.get()) slicer->SetCutMaterial(PickCutMaterial());
}

// Three outcomes: without _useSliceMaterial, the configured shader or "Standard" when there is
// none; with it, the object's own description; and if that description is empty, an error and a
// plain material in the slice colour. In the first case the colour is still missing here and
// SliceResult adds it after the cut.
std::shared_ptr<vb::Material> Sliceable::PickCutMaterial() {
    if (!_useSliceMaterial) {
        std::string shader;
        if (ConfigFinder* configs = ConfigFinder::Instance(); configs && configs->GameConfig())
            shader = configs->GameConfig()->DefaultSlicingMaterial;
        return std::make_shared<vb::Material>(shader.empty() ? std::string("Standard") : shader);
    }
    if (!_defaultSliceMaterial.shader.empty()) return _defaultSliceMaterial.Build();
    vb::Log::Error("No slicing material set for " + gameObject()->name() + "! Using colour instead..");
    auto material = std::make_shared<vb::Material>("_Pellow/Default");
    material->SetColor(_sliceColour);
    return material;
}

void Sliceable::Start() {
    // The portal traveller arrives with the portals; found by name so that nothing here changes then.
    _portalSliceableTraveller = gameObject()->GetComponent(std::string("PortalSliceableTraveller"));
    _explosiveSliceable = GetComponent<ExplosiveSliceable>();
    if (ConfigFinder* configs = ConfigFinder::Instance()) _gameConfig = configs->GameConfig();
    // The uncut mesh and the collider's vertices and triangles are kept here because cutting
    // replaces them on the original; OnReset puts them back.
    if (auto* filter = GetComponent<vb::MeshFilter>()) _originalMesh = filter->mesh();
    if (auto* collider = GetComponent<vb::MeshCollider>()) {
        _originalColliderVertices = collider->vertices();
        _originalColliderTriangles = collider->triangles();
    }
    _meshRenderer = GetComponent<vb::MeshRenderer>();
    if (vb::MeshRenderer* renderer = _meshRenderer.get()) {
        // The colour is stored by value beside the material: the material can be recoloured in
        // play, and OnReset finds that out by comparing the two.
        if (!renderer->materials().empty()) _originalMaterial = renderer->materials().front();
        if (vb::Material* m = renderer->material()) _initialColor = m->color();
    }
    _initalPosition = transform()->position();
    _initalRotation = transform()->eulerAngles();
    // MarkSliced overwrites _freezeType with None, so the designer's choice is kept separately for
    // the reset.
    _initialFreeze = _freezeType;
    ApplyFreeze();
    if (!_portalSliceableTraveller)
        vb::Log::Error("Sliceable " + gameObject()->name() + " does not have PortalSliceableTraveller component!");
    if (!_rigidBody) vb::Log::Error("Sliceable " + gameObject()->name() + " does not have Rigidbody component!");
    if (_preSliceVFX) _preSliceVFX->Play();
}

void Sliceable::OnEnable() {
    _reset.Subscribe(this, [this] { OnReset(); });
}

void Sliceable::OnDisable() { _reset.Unsubscribe(); }

// FreezeXZ leaves only vertical movement free, with no turning. None changes nothing, so
// constraints already on the body stay; that is why MarkSliced has to clear them itself.
void Sliceable::ApplyFreeze() {
    vb::Rigidbody* body = _rigidBody.get();
    if (!body) return;
    using C = vb::RigidbodyConstraints;
    switch (_freezeType) {
        case FreezeType::FreezeAll: body->SetConstraints(C::FreezeAll); break;
        case FreezeType::FreezeXZ: body->SetConstraints(C::FreezePositionX | C::FreezePositionZ | C::FreezeRotation); break;
        case FreezeType::None: break;
    }
}

void Sliceable::OnTriggerEnter(vb::Collider* other) {
    if (!other) return;
    HeldSlicer* slicer = other->gameObject()->GetComponent<HeldSlicer>();
    if (!slicer) return;
    // SliceResult receives only the outcome of the cut, so the slicer is remembered here for it.
    _heldSlicer = slicer;
    // An object already cut stays uncuttable until the reset clears _sliced, and since MarkSliced
    // sets the flag on both halves, neither is cut again.
    if (!slicer->CanSlice() || _sliced || slicer->HasSliced(this)) return;
    // A prop that has been dropped no longer cuts, while a slicer without any prop passes this
    // test.
    if (HeldProp* prop = slicer->heldProp(); prop && prop->Dropped()) return;
    vb::StartRoutine(this, CutRoutine(vb::Ref<HeldSlicer>(slicer)));
}

// Runs the cut one frame after the contact. Either side may be gone by then, so both are held by
// reference and looked up again after the wait.
vb::Routine Sliceable::CutRoutine(vb::Ref<HeldSlicer> slicerRef) {
    vb::Ref<Sliceable> self(this);
    co_await vb::WaitForNextFrame();
    HeldSlicer* slicer = slicerRef.get();
    if (!self || !slicer) co_return;
    // The cut is vertical, along the figure's travel, through the object's height on the slicer's line.
    const vb::Vector3 up = vb::Vector3::up();
    const vb::Vector3 origin = slicer->Origin();
    // Moves the slicer's origin up or down to the object's height and keeps its x and z. With the
    // slicer at (0, 3, 5) and the object at (1, 1, 6), the dot product is -2 and the point is (0,
    // 1, 5).
    const vb::Vector3 point = origin + up * vb::Vector3::Dot(transform()->position() - origin, up);
    Character* figure = slicer->heldProp() ? slicer->heldProp()->character() : nullptr;
    if (!figure) figure = PlayerController::PlayerFigure();
    const vb::Vector3 axis = figure ? figure->Axis() : vb::Vector3::forward();
    // Travel along (0, 0, 1) gives the normal (1, 0, 0), so the plane holds both the up and the
    // travel direction and the halves lie to the left and right. Travel straight up or down gives
    // zero, which leaves no plane to cut with.
    const vb::Vector3 normal = NormalisedOrZero(vb::Vector3::Cross(up, axis));
    const vb::Plane plane = normal == vb::Vector3::zero() ? vb::Plane() : vb::Plane(normal, point);
    if (ConfigFinder* configs = ConfigFinder::Instance(); configs && configs->DebugConfig() &&
                                                           configs->DebugConfig()->DrawSlicePlane) {
        const vb::Vector3 along = vb::Vector3::Cross(normal, up) * 2.0f, high = up * 2.0f;
        const vb::Vector3 corners[4] = {point - along - high, point + along - high, point + along + high,
                                        point - along + high};
        for (int i = 0; i < 4; ++i) vb::Draw::Line(corners[i], corners[(i + 1) % 4], vb::Color::black(), 4.0f);
    }
    if (vb::ObjectSlicer* objectSlicer = _objectSlicer.get()) {
        slicer->BeginNewSlice();
        // A zero normal reaches the slicer as such, and it reports no cut.
        vb::Plane request = plane;
        if (normal == vb::Vector3::zero()) request = vb::Plane(vb::Vector3::zero(), 0.0f);
        objectSlicer->Slice(request, slicer->SliceID(), [this](const vb::SliceOutcome& r) { SliceResult(r); });
    }
    // The slice callback may have run goal and explosion code, so the component is tested again
    // before its members are used.
    if (self && _preSliceVFX) _preSliceVFX->Stop();
}

// Does nothing when no cut was made, which leaves the object whole and open to a later contact.
// After a cut it marks the halves first and only then starts the push, whose routine relies on
// their bodies being unfrozen.
void Sliceable::SliceResult(const vb::SliceOutcome& result) {
    HeldSlicer* slicer = _heldSlicer.get();
    if (!slicer || !result.sliced) return;
    slicer->Sliced(this);
    if (_sliceVFX) _sliceVFX->Play();
    if (ExplosiveSliceable* explosive = _explosiveSliceable.get()) explosive->Explode();
    if (auto* vibration = ServiceLocator::Service<VibrationController>::Get()) vibration->LargeVibration();
    Sliceable* positive = result.positiveObject ? result.positiveObject->GetComponent<Sliceable>() : nullptr;
    Sliceable* negative = result.negativeObject ? result.negativeObject->GetComponent<Sliceable>() : nullptr;
    // The negative side is treated as the original that survives a reset, the positive side as the
    // copy that is destroyed by it.
    if (positive) positive->MarkSliced(false);
    if (negative) negative->MarkSliced(true);
    if (LevelGoal* goal = GetComponent<LevelGoal>()) goal->SetComplete();
    // Read now and passed by value, because the push runs a frame later, when the slicer or its
    // prop may have changed.
    const bool bonus = slicer->heldProp() && slicer->heldProp()->PropBonusAcheived();
    vb::StartRoutine(this, PushApartRoutine(vb::Ref<Sliceable>(positive), vb::Ref<Sliceable>(negative), bonus));
    if (!_useSliceMaterial) {
        // The cut faces (the last slot of both sides, one shared instance) take the slice colour.
        std::shared_ptr<vb::Material> coloured;
        for (vb::MeshRenderer* renderer : {result.negativeRenderer, result.positiveRenderer}) {
            if (!renderer || renderer->materials().empty()) continue;
            auto materials = renderer->materials();
            if (!coloured) {
                // Tints a clone, so that the cut material given to the slicer in Awake keeps its
                // own colour. The clone is taken from the first renderer that has materials, the
                // negative side before the positive.
                coloured = materials.back() ? materials.back()->Clone() : std::make_shared<vb::Material>("Standard");
                coloured->SetColor("_Color", _sliceColour);
            }
            materials.back() = coloured;
            renderer->SetMaterials(std::move(materials));
        }
    }
}

// Frees a half to move and bars it from further cuts. The field is cleared along with the body's
// constraints, since a Start running after this would otherwise apply the old freeze again. A copy
// also loses its LevelGoal, leaving the goal with the original.
void Sliceable::MarkSliced(bool isOriginal) {
    _sliced = true;
    _isOriginal = isOriginal;
    _freezeType = FreezeType::None;
    if (vb::Rigidbody* body = _rigidBody.get()) body->SetConstraints(vb::RigidbodyConstraints::None);
    vb::StartRoutine(this, ResetCentreOfMassRoutine());
    if (_postSliceVFX) _postSliceVFX->Play();
    if (!isOriginal)
        if (LevelGoal* goal = GetComponent<LevelGoal>()) vb::Destroy(goal);
}

// Waits a frame so that the centre of mass is worked out from the half's new collider and not from
// the uncut shape.
vb::Routine Sliceable::ResetCentreOfMassRoutine() {
    vb::Ref<Sliceable> self(this);
    co_await vb::WaitForNextFrame();
    if (!self) co_return;
    if (vb::Rigidbody* body = _rigidBody.get()) body->ResetCenterOfMass();
}

// Sends the halves in opposite horizontal directions. It waits one frame like the centre of mass
// routines, which MarkSliced started earlier, because the directions come from those centres. If
// either half or its body is missing, neither is pushed.
vb::Routine Sliceable::PushApartRoutine(vb::Ref<Sliceable> positiveRef, vb::Ref<Sliceable> negativeRef, bool bonus) {
    vb::Ref<Sliceable> self(this);
    co_await vb::WaitForNextFrame();
    if (!self) co_return;
    Sliceable* positive = positiveRef.get();
    Sliceable* negative = negativeRef.get();
    if (!positive || !negative) co_return;
    vb::Rigidbody* a = positive->Rigidbody();
    vb::Rigidbody* b = negative->Rigidbody();
    if (!a || !b) co_return;
    vb::Physics::SyncTransforms();  // the halves' new shapes and centres of mass
    const float push = (_gameConfig ? _gameConfig->SlicePushApartForce : 5.0f) * _breakApartForceMultiplier;
    const float spin = (_gameConfig ? _gameConfig->SliceAngularApartForce : 5.0f) * _breakApartForceMultiplier;
    const vb::Vector3 comA = a->worldCenterOfMass(), comB = b->worldCenterOfMass();
    const vb::Vector3 toA = NormalisedOrZero(comA - comB), toB = NormalisedOrZero(comB - comA);
    // Height is dropped after normalising, so halves lying partly above each other part more
    // slowly: an offset of (3, 4, 0) becomes (0.6, 0.8, 0), and a push of 5 gives 3 along x. The
    // old velocity is replaced, including any fall.
    a->SetVelocity(vb::Vector3(toA.x, 0, toA.z) * push);
    // The random axis has length 1, so the turning speed is exactly `spin`. The two draws come
    // from the play stream, first for a and then for b; another order or an extra draw would
    // change the random numbers that follow.
    a->SetAngularVelocity(PlayRandom::Generator().onUnitSphere() * spin);
    b->SetVelocity(vb::Vector3(toB.x, 0, toB.z) * push);
    b->SetAngularVelocity(PlayRandom::Generator().onUnitSphere() * spin);
    if (bonus) {
        vb::GameObject* trailA = positive->FlameTrailsObject();
        vb::GameObject* trailB = negative->FlameTrailsObject();
        if (trailA && trailB) {
            trailA->SetActive(true);
            trailB->SetActive(true);
            trailA->transform()->SetPosition(positive->transform()->position());
            trailB->transform()->SetPosition(negative->transform()->position());
        }
        // The bonus scales the velocity just set, so a push of 5 becomes 6.25; the spin stays as
        // it is.
        a->SetVelocity(a->velocity() * 1.25f);
        b->SetVelocity(b->velocity() * 1.25f);
    }
}

void Sliceable::Update() {
    if (!_sliced) return;
    vb::Rigidbody* body = _rigidBody.get();
    if (!body || body->isKinematic()) return;
    // Takes a share of the horizontal speed on each call and leaves the fall alone. With the
    // fallback of 0.02 on x, a speed of 10 drops to 9.8 and then to 9.604, while z is not slowed.
    const vb::Vector3 damping = _gameConfig ? _gameConfig->SlicePieceDampening : vb::Vector3(0.02f, 0, 0);
    const vb::Vector3 v = body->velocity();
    body->SetVelocity({(1 - damping.x) * v.x, v.y, (1 - damping.z) * v.z});
}

void Sliceable::OnCollisionEnter(const vb::Collision& collision) {
    vb::GameObject* other = collision.gameObject();
    Impact(collision.relativeVelocity().magnitude(), other ? other->layer() : 0);
}

// Plays a hit sound only during a running game and only above a speed of 5; exactly 5 is silent.
// An object on the same layer counts as another sliceable, anything else as floor.
void Sliceable::Impact(float relativeSpeed, int otherLayer) {
    GameController* game = ServiceLocator::Service<GameController>::Get();
    if (!game || !ServiceLocator::Service<PlayerController>::Get() || !game->IsGameInProgress()) return;
    if (!(relativeSpeed > 5.0f)) return;
    SoundController* sound = ServiceLocator::Service<SoundController>::Get();
    if (!sound) return;
    if (otherLayer == gameObject()->layer())
        sound->PlaySliceableHitSliceable(static_cast<int>(_materialType), relativeSpeed);
    else
        sound->PlaySliceableHitFloor(static_cast<int>(_materialType), relativeSpeed);
}

// The original gets its recorded state back, while a copy destroys itself, so one whole object
// remains after a cut.
void Sliceable::OnReset() {
    // A level switched to raises its reset in the frame its objects are enabled, before their first
    // frame: nothing is recorded yet, the crate stands where it was placed and is only made ready.
    if (!started()) {
        if (_isOriginal) _sliced = false;
        return;
    }
    if (!_isOriginal) {
        // A copy made by cutting goes, with the graphics clone its portal traveller made (a root object
        // of its own, which would otherwise stay behind at every reset).
        if (auto* traveller = dynamic_cast<PortalTraveller*>(_portalSliceableTraveller.get()))
            if (vb::GameObject* clone = traveller->GraphicsObject(); clone && clone != gameObject()) vb::Destroy(clone);
        vb::Destroy(gameObject());
        return;
    }
    transform()->SetPositionAndRotation(_initalPosition, vb::Quaternion::Euler(_initalRotation));
    if (auto* filter = GetComponent<vb::MeshFilter>(); filter && _originalMesh) filter->SetMesh(_originalMesh);
    if (auto* collider = GetComponent<vb::MeshCollider>(); collider && !_originalColliderVertices.empty())
        collider->SetMesh(_originalColliderVertices, _originalColliderTriangles);
    if (vb::MeshRenderer* renderer = _meshRenderer.get(); renderer && _originalMaterial) {
        std::shared_ptr<vb::Material> material = _originalMaterial;
        // A colour changed in play is undone on an instance of the object's own.
        if (!(material->color() == _initialColor)) {
            material = material->Clone();
            material->SetColor(_initialColor);
        }
        // The whole list is replaced by the one recorded material, which also removes the slot of
        // the cut face.
        renderer->SetMaterials({material});
    }
    if (vb::Rigidbody* body = _rigidBody.get()) {
        // Moving the object does not stop it; without this it would leave its start with the speed
        // and spin of the push.
        body->SetVelocity(vb::Vector3::zero());
        body->SetAngularVelocity(vb::Vector3::zero());
    }
    if (_flameTrailsObject) _flameTrailsObject->SetActive(false);
    // Has to come before ApplyFreeze, which reads this field and would find the None left by
    // MarkSliced.
    _freezeType = _initialFreeze;
    ApplyFreeze();
    _sliced = false;
}

}  // namespace Pellow
