#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb {

class GameObject;

// Copies of templates kept for reuse. Spawn hands out a returned copy of the template when there is
// one, else a new copy (Instantiate); Return deactivates a copy at once and keeps it for the next
// Spawn of its template. A reused copy comes back at the template's local scale, whatever it was
// returned with (copies are often shrunk away before they go back). Copies die with their scene;
// the pool forgets dead ones.
class ObjectPool : public EngineModule {
public:
    // An active copy of `prefab` at the world position and rotation; nothing without a template.
    static GameObject* Spawn(GameObject* prefab, const Vector3& position, const Quaternion& rotation);
    // Deactivates a copy the pool handed out and keeps it; false (and nothing done) for any other object
    // or a copy already returned.
    static bool Return(GameObject* copy);
    // Whether the object is a copy the pool handed out (spawned or returned).
    static bool IsPooled(const GameObject* object);
    // Returned copies of the template waiting for reuse.
    static int FreeCount(const GameObject* prefab);

    void OnEngineReset() override;

private:
    struct Copy {
        Ref<GameObject> object;
        int64_t prefabId = 0;
        bool free = false;
    };
    struct Template {
        Ref<GameObject> prefab;
        std::vector<int64_t> free;  // copies by instance id, the last returned last
    };
    void ForgetDead();

    std::unordered_map<int64_t, Template> _templates;
    std::unordered_map<int64_t, Copy> _copies;
};

}  // namespace vb
