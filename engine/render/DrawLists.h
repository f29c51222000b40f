#pragma once
#include <functional>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"

namespace vb {

// What the renderer's draw lists are made with: the versions of meshes a view takes, gathering
// alike draws into instanced ones, and counting what a draw sends.

// A draw in a camera's list, with its render queue and its distance from the camera.
struct Sorted {
    DrawCommand cmd;
    int queue;
    float distance;
};

// The largest factor by which a placement stretches lengths.
float LargestScale(const Matrix4x4& model);
// Whether a placement turns the winding around.
bool Mirrored(const Matrix4x4& m);
// Gathers the draws `gathers` takes of one mesh, submesh and look (and, but for the shadow map's
// depth, one shadow mode and inset; and one winding) into the first of them, drawn instanced at
// every placement; the others keep their places. Only for draws whose order among the rest makes
// no difference to the picture: opaque ones under the depth test, or depth alone. `placements`
// holds the instanced draws' placements until they are drawn.
void GatherInstances(std::vector<Sorted>& list, bool depthOnly, const std::function<bool(const Sorted&)>& gathers,
                     std::vector<Matrix4x4>& placements);
// The triangles one placement of a draw sends (its runs of indices only, when it has them).
int TrianglesOf(const DrawCommand& cmd);
// The coarser version of a mesh a camera draws, if any: the coarsest whose departure from the
// shape, seen where the mesh's bounding sphere comes nearest the camera, stays within `allowed`
// pixels. `pixelsPerUnit`: how many pixels a unit across the view spans at clip w of 1.
const Mesh::Lod* CoarserVersion(const Mesh& mesh, int submesh, const Matrix4x4& model, float scale,
                                const Matrix4x4& viewProjection, float pixelsPerUnit, float allowed);

}  // namespace vb
