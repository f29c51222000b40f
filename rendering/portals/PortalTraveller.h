#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "mechanics/ResetSubscription.h"

namespace vb {
class Collider;
class GameObject;
class Material;
class Rigidbody;
class Transform;
}  // namespace vb

namespace Pellow {

class Portal;

// A body that can pass through a portal. While it straddles a screen its graphics-only clone shows
// at the partner and both are cut at the screens; when its point crosses the screen the portal
// teleports it to the partner.
class PortalTraveller : public vb::Component {
public:
    struct BoundingSphere {
        vb::Vector3 centre;
        float radius = 0.0f;
    };
    using Materials = std::vector<std::shared_ptr<vb::Material>>;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    // The reset is heard while the traveller is enabled, whenever it is enabled.
    void OnEnable() override;
    void OnDisable() override;
    // With the debug switch on, the bounding sphere drawn in red.
    void LateUpdate() override;

    vb::Rigidbody* Rigidbody() const { return _rigidBody.get(); }
    vb::GameObject* GraphicsObject() const { return _graphicsObject.get(); }
    vb::Transform* CenterTransform() const { return _centerTransform.get(); }
    // The point whose side of a screen decides the crossing: the centre transform, else its own.
    vb::Transform* Point() const;
    // The transform whose mapped pose the clone takes: the point, unless the clone copies another part.
    virtual vb::Transform* CloneAnchor() const { return Point(); }
    vb::Vector3 PreviousOffsetFromPortal() const { return _previousOffsetFromPortal; }
    void SetPreviousOffsetFromPortal(const vb::Vector3& offset) { _previousOffsetFromPortal = offset; }
    const Materials& OriginalMaterials() const { return _originalMaterials; }
    const Materials& CloneMaterials() const { return _cloneMaterials; }
    int64_t TeleportedFrame() const { return _teleportedFrame; }
    // The live non-trigger colliders of the object and its children (inactive ones too).
    std::vector<vb::Collider*> Colliders() const;

    virtual void Teleport(Portal* fromPortal, Portal* toPortal, const vb::Vector3& position, const vb::Quaternion& rotation);
    virtual void EnterPortalThreshold();
    virtual void ExitPortalThreshold();
    // The per-object material copies of g's renderers (shared ones for objects outside a named scene).
    virtual Materials GetMaterials(vb::GameObject* g);
    virtual void OnReset();

    BoundingSphere GetBoundingSphere();
    // Whether the traveller hears the game's reset now.
    bool HearsReset() const { return _reset.subscribed(); }
    // A copy of what is drawn of `source` and nothing else: its active tree of transforms, mesh filters
    // and mesh renderers (with their own material copies), at the root of the source's scene.
    static vb::GameObject* CopyGraphics(vb::GameObject* source);

protected:
    // Cuts nothing on every material of the list.
    static void ClearCut(const Materials& materials);
    // A graphics-only copy of the own object (hidden): only transforms, mesh filters and mesh renderers.
    vb::GameObject* SetupGraphicsObject();
    // The clone drawn at the partner: the one set in the editor, else one made now (logged, as a
    // clone should be authored); then the clone's materials and the centre.
    void UseGraphicsObject(vb::Ref<vb::GameObject>& graphics);
    // Moves a body to the pose on the partner's side and turns its velocities through the portal.
    static void MoveBodyThrough(vb::Rigidbody* body, Portal* fromPortal, const vb::Vector3& position,
                                const vb::Quaternion& rotation);
    void SetGraphicsObject(vb::GameObject* clone) { _graphicsObject = clone; }
    void SetCenterTransform(vb::Transform* t) { _centerTransform = t; }
    void MarkTeleported();

    vb::Ref<vb::Rigidbody> _rigidBody;
    vb::Ref<vb::GameObject> _graphicsObject;
    vb::Ref<vb::Transform> _centerTransform;
    vb::Vector3 _previousOffsetFromPortal;
    Materials _originalMaterials;
    Materials _cloneMaterials;
    int64_t _teleportedFrame = -1;
    BoundingSphere _boundingSphereCache;
    std::vector<vb::Ref<vb::Collider>> _colliders;
    bool _collidersKnown = false;
    ResetSubscription _reset;
};

}  // namespace Pellow
