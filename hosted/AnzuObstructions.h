#pragma once
#include <map>
#include <vector>

#include "engine/math/Vector2.h"

namespace vb {
class GameObject;
}

namespace vb::hosted {

// What covers the texture-streaming network's 3D advertisements on the screen: one record per owner,
// four screen points each (none when the owner has no shape). The network leaves covered pixels out of
// its viewability measure.
struct AnzuObstruction {
    GameObject* owner = nullptr;
    std::vector<Vector2> points;
};

class AnzuObstructions {
public:
    static void Register(const AnzuObstruction& obstruction);
    // Replaces the owner's points; nothing when the owner is not registered.
    static void Update(const AnzuObstruction& obstruction);
    static void Unregister(const GameObject* owner);
    // The owner's record; null when none is registered.
    static const AnzuObstruction* Find(const GameObject* owner);
    static int count();
    // Registrations and updates so far (tests).
    static int changes();
    static void Clear();
};

}  // namespace vb::hosted
