#pragma once
#include <memory>
#include <vector>

namespace vb {

class Material;
class StaticBatch;

// Merges the renderers marked static (RenderComponent::isStatic) into StaticBatches, by material
// (but for its colour), layer, shadow mode and cell of space, the first frame they are drawn: what a
// level loads at once becomes a few draws instead of one for every box. Only mesh renderers of
// triangles with opaque, uncut, plain-coloured or textured materials and no property block are taken;
// a group of one stays as it is. Moving, cut, smashed, pooled or portal-travelling objects are never
// marked static, and one that moves all the same leaves its batch (StaticBatch). Renderers marked
// merged with their parent (RenderComponent::mergedWithParent) are batched the same way with their
// siblings, in their parent's space, and follow it.
//
// Cells are kCellSize metres a side across the ground (by the centre of a piece's box; not by
// height, as scenery stands a few metres tall): a level's road is 14 m wide and about 40-90 m long, and a camera
// sees a few tens of metres of it, so a cell that size keeps the level next door (60 m away) out
// of a view and out of the shadow map in one test, while one level's scenery stays a handful of
// draws. Within a cell in view each piece is still culled, and drawn in the version of its mesh it
// would take alone, by the runs of indices the one draw takes (StaticBatch::Select): smaller cells
// would only draw more often.
class StaticBatching {
public:
    static constexpr float kCellSize = 32.0f;

    // Batches new static renderers and refreshes the batches (called by the renderer once a frame
    // that makes draw lists, before any camera). Nothing while batching is off.
    static void Update();
    static const std::vector<std::unique_ptr<StaticBatch>>& batches();
    // On by default. Off lets every batched renderer go (they are drawn on their own again); on
    // again batches them anew the next frame.
    static void SetEnabled(bool on);
    static bool enabled();
    // Drops every batch (engine reset).
    static void Clear();

    // Whether two materials draw alike but for their "_Color".
    static bool SameLookButColour(const Material& a, const Material& b);
};

}  // namespace vb
