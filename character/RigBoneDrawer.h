#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// Makes a procedural figure visible: each bone's solid segment (its BoneShape) gets a primitive mesh bound
// rigidly to the bone, so the drawn body is exactly the shape the ragdoll collides with.
class RigBoneDrawer : public vb::Component {
public:
    void Awake() override;
    int meshCount() const { return _meshCount; }

private:
    int _meshCount = 0;
};

}  // namespace Pellow
