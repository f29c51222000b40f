#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace vb {

class Collider;

// Whether a query sees triggers; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };
VB_ENUM_NAMES(QueryTriggerInteraction, {QueryTriggerInteraction::UseGlobal, "UseGlobal"},
              {QueryTriggerInteraction::Ignore, "Ignore"}, {QueryTriggerInteraction::Collide, "Collide"})

// World settings and scene queries. A query sees colliders on layers the mask contains
// (Layers::MaskContains: layer 31 never matches), skips bodies with detectCollisions off, and sees the
// world as of the last step plus anything enabled since. Hits are sorted by distance (ties: by the
// collider's creation order) and a cast that starts inside a collider does not report it.
class Physics {
public:
    static constexpr int32_t DefaultRaycastLayers = ~(1 << 2);  // everything but "Ignore Raycast"
    static constexpr int32_t AllLayers = ~0;
    static constexpr float Infinity = 1e30f;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // Default for QueryTriggerInteraction::UseGlobal (true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = Infinity, int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity, int32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit = nullptr,
                           float maxDistance = Infinity, int32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = Infinity, int32_t layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the shape, in creation order.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int32_t layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion::identity(),
                                             int32_t layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius, int32_t layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Smallest translation (direction * distance) that separates collider A at (posA, rotA) from B at
    // (posB, rotB); false when they do not overlap.
    static bool ComputePenetration(Collider* a, const Vector3& posA, const Quaternion& rotA, Collider* b,
                                   const Vector3& posB, const Quaternion& rotB, Vector3* direction, float* distance);
    // Whether two colliders may touch (their layers' matrix entry, and IgnoreCollision pairs).
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(Collider* a, Collider* b);
    // Pushes moved transforms into the world now (the step does it by itself).
    static void SyncTransforms();
};

}  // namespace vb
