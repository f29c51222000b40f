#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb {
class BoxCollider;
class PhysicMaterial;
}  // namespace vb

namespace Pellow {

// Approximates a cylinder collider with a ring of box colliders on child objects: n boxes turned in
// steps of 180/n degrees, whose union is a regular prism of 2n sides around the circle. Built when
// its map loads; in play it switches its boxes with itself and passes trigger and material on.
class CylinderColliderBuilder : public vb::Component {
public:
    enum class DirectionEnum { XAxis = 0, YAxis = 1, ZAxis = 2 };
    static constexpr int MinimumBoxCount = 4;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Build();
    void Clean();
    // The size of each box: (2 r tan(90/n degrees), height, 2 r).
    vb::Vector3 CalculateBoxSize() const;
    // Where the lines p1 + d1 s and p2 + d2 u meet (p1 when they are parallel).
    static vb::Vector3 PointIntersection(const vb::Vector3& p1, const vb::Vector3& d1, const vb::Vector3& p2,
                                         const vb::Vector3& d2);

    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool trigger);
    vb::PhysicMaterial* Material() const { return material; }
    void SetMaterial(vb::PhysicMaterial* m);
    const vb::Vector3& Center() const { return center; }
    void SetCenter(const vb::Vector3& c) { center = c; }
    float Radius() const { return radius; }
    void SetRadius(float r) { radius = r < 0 ? 0 : r; }
    float Height() const { return height; }
    void SetHeight(float h) { height = h < 0 ? 0 : h; }
    int BoxCount() const { return boxCount; }
    void SetBoxCount(int n) { boxCount = n < MinimumBoxCount ? MinimumBoxCount : n; }
    DirectionEnum Direction() const { return direction; }
    void SetDirection(DirectionEnum d) { direction = d; }
    bool IsBuilt() const;
    const std::vector<vb::Ref<vb::BoxCollider>>& Colliders() const { return colliders; }

private:
    void CreateBoxCollider(int number, const vb::Vector3& size, const vb::Quaternion& rotation);
    vb::Quaternion AxisRotation() const;
    void SwitchBoxes(bool on);

    vb::Quaternion rotationXAxis = vb::Quaternion::AngleAxis(90, vb::Vector3::forward());
    vb::Quaternion rotationYAxis = vb::Quaternion::identity();
    vb::Quaternion rotationZAxis = vb::Quaternion::AngleAxis(90, vb::Vector3::right());
    vb::Color colorGizmosBuilded{0, 1, 0, 0.25f};
    vb::Color colorGizmosBuilding{0, 1, 0, 1};
    bool isTrigger = false;
    vb::PhysicMaterial* material = nullptr;
    vb::Vector3 center;
    float radius = 0.5f;
    float height = 1.0f;
    int boxCount = MinimumBoxCount;
    DirectionEnum direction = DirectionEnum::YAxis;
    std::vector<vb::Ref<vb::BoxCollider>> colliders;
};
VB_ENUM_NAMES(CylinderColliderBuilder::DirectionEnum, {CylinderColliderBuilder::DirectionEnum::XAxis, "XAxis"},
              {CylinderColliderBuilder::DirectionEnum::YAxis, "YAxis"},
              {CylinderColliderBuilder::DirectionEnum::ZAxis, "ZAxis"})

}  // namespace Pellow
