#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshRenderer.h"
#include "mechanics/MaterialType.h"
#include "mechanics/ResetSubscription.h"

namespace vb {
class GameObject;
class Material;
class Mesh;
class ObjectSlicer;
class ParticleSystem;
class Rigidbody;
struct SliceOutcome;
}  // namespace vb

namespace Pellow {

class ExplosiveSliceable;
class GameConfig;
class HeldSlicer;

// How a sliceable's body is held before it is cut: not at all, fully, or free to move only vertically.
enum class FreezeType { None = 0, FreezeAll = 1, FreezeXZ = 2 };
VB_ENUM_NAMES(FreezeType, {FreezeType::None, "None"}, {FreezeType::FreezeAll, "FreezeAll"},
              {FreezeType::FreezeXZ, "FreezeXZ"})

// A level object the figure's held slicer cuts in two while the figure is tucked: a vertical cut along the
// figure's travel through the point of contact, the halves pushed apart and spun, the cut faces coloured,
// the level goal on the object completed. Every reset destroys the copies and makes the placed object whole.
// Needs a body, an ObjectSlicer, a convex MeshCollider and the layer "Sliceable" on its object.
class Sliceable : public vb::Component {
public:
    using FreezeType = ::Pellow::FreezeType;

    Sliceable();
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(vb::Collider* other) override;
    void OnCollisionEnter(const vb::Collision& collision) override;

    // The completion of a cut (the slicing package's callback).
    void SliceResult(const vb::SliceOutcome& result);
    // Marks this object a cut half (the cut object itself when `isOriginal`, else the copy).
    void MarkSliced(bool isOriginal);
    // An impact at a relative speed against an object on a layer: the impact sound when it is loud enough.
    void Impact(float relativeSpeed, int otherLayer);
    void OnReset();

    MaterialType materialType() const { return _materialType; }
    bool UseSliceMaterial() const { return _useSliceMaterial; }
    const vb::Color& SliceColour() const { return _sliceColour; }
    vb::GameObject* FlameTrailsObject() const { return _flameTrailsObject.get(); }
    vb::Rigidbody* Rigidbody() const { return _rigidBody.get(); }
    bool IsOriginal() const { return _isOriginal; }
    bool Sliced() const { return _sliced; }
    FreezeType freezeType() const { return _freezeType; }
    float breakApartForceMultiplier() const { return _breakApartForceMultiplier; }

private:
    vb::Routine CutRoutine(vb::Ref<HeldSlicer> slicer);
    vb::Routine ResetCentreOfMassRoutine();
    vb::Routine PushApartRoutine(vb::Ref<Sliceable> positive, vb::Ref<Sliceable> negative, bool bonus);
    void ApplyFreeze();
    std::shared_ptr<vb::Material> PickCutMaterial();

    FreezeType _freezeType = FreezeType::None;
    float _breakApartForceMultiplier = 1.0f;
    MaterialType _materialType = MaterialType::Wood;
    bool _useSliceMaterial = false;
    vb::MaterialDescription _defaultSliceMaterial;  // unset while its shader is empty
    vb::Color _sliceColour{0, 0, 0, 100};
    vb::Ref<vb::ParticleSystem> _preSliceVFX;
    vb::Ref<vb::ParticleSystem> _sliceVFX;
    vb::Ref<vb::ParticleSystem> _postSliceVFX;
    vb::Ref<vb::GameObject> _flameTrailsObject;
    vb::Ref<vb::Rigidbody> _rigidBody;
    bool _isOriginal = true;
    bool _sliced = true;
    vb::Ref<ExplosiveSliceable> _explosiveSliceable;
    vb::Ref<vb::ObjectSlicer> _objectSlicer;
    vb::Ref<HeldSlicer> _heldSlicer;
    GameConfig* _gameConfig = nullptr;
    std::shared_ptr<vb::Mesh> _originalMesh;
    std::vector<vb::Vector3> _originalColliderVertices;
    std::vector<int> _originalColliderTriangles;
    std::shared_ptr<vb::Material> _originalMaterial;
    vb::Ref<vb::MeshRenderer> _meshRenderer;
    vb::Vector3 _initalPosition;
    vb::Vector3 _initalRotation;
    vb::Color _initialColor = vb::Color::white();
    FreezeType _initialFreeze = FreezeType::None;
    vb::Ref<vb::Component> _portalSliceableTraveller;
    ResetSubscription _reset;
};

}  // namespace Pellow
