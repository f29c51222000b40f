#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/RenderBackend.h"

namespace vb {

class Camera;

// Base of everything a camera draws (mesh, skinned mesh, line and particle renderers). Enabled
// ones in active objects are registered with the renderer, culled by layer and world bounds, then
// asked for their draw commands.
class RenderComponent : public Component {
public:
    ~RenderComponent() override;
    // World-space box for culling.
    virtual Bounds worldBounds() const = 0;
    // Appends what to draw for the camera (meshes may be rebuilt here to face it).
    virtual void Collect(const Camera& camera, std::vector<DrawCommand>& out) = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Every registered renderer, in the order they were enabled.
    static const std::vector<RenderComponent*>& all();

private:
    bool _registered = false;
};

}  // namespace vb
