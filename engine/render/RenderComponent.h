#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/RenderBackend.h"

namespace vb {

class Camera;
class StaticBatch;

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

    // Whether it darkens what lies behind it from the sun (only opaque lit materials ever do) and
    // whether shadows fall on it. Both on by default.
    bool castShadows() const { return _castShadows; }
    void SetCastShadows(bool on) { _castShadows = on; }
    bool receiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool on) { _receiveShadows = on; }

    // Marked in scene data for scenery that never moves: merged with its neighbours into a few
    // draws (StaticBatching). Off by default.
    bool isStatic() const { return _static; }
    void SetStatic(bool on) { _static = on; }
    // Marked in data for a part that never moves against its parent (a hoop's rim segments): merged
    // with its siblings of the same look into one draw that follows the parent. Off by default.
    bool mergedWithParent() const { return _mergedWithParent; }
    void SetMergedWithParent(bool on) { _mergedWithParent = on; }
    // The batch that draws it instead (nothing: drawn on its own). Set by the batches.
    StaticBatch* staticBatch() const { return _staticBatch; }
    void SetStaticBatch(StaticBatch* batch) { _staticBatch = batch; }
    bool staticBatchChecked() const { return _staticBatchChecked; }
    void SetStaticBatchChecked(bool checked) { _staticBatchChecked = checked; }

    void OnEnable() override;
    void OnDisable() override;
    // The shadow flags; renderers that save fields call it from their own Serialize.
    void Serialize(FieldIO& io) override;

    // Every registered renderer, in the order they were enabled.
    static const std::vector<RenderComponent*>& all();

private:
    bool _registered = false;
    bool _castShadows = true;
    bool _receiveShadows = true;
    bool _static = false;
    bool _mergedWithParent = false;
    bool _staticBatchChecked = false;
    StaticBatch* _staticBatch = nullptr;
};

}  // namespace vb
