#pragma once
#include <memory>

#include "engine/math/Plane.h"
#include "engine/render/Mesh.h"

namespace vb {

// Cuts a triangle mesh in two by a plane (in the mesh's own frame). Each half keeps the submeshes of the
// source, with their vertex streams interpolated where a triangle is split, and gains one more submesh, the
// last, that closes the cut: the cross-section's loops, each filled as a fan from its centre, facing out of
// its half. Built for closed convex meshes (a convex body stays convex and closed on both sides); concave
// cross-sections are filled as fans too, which covers star-shaped ones.
class MeshSlicer {
public:
    struct Halves {
        std::shared_ptr<Mesh> negative;  // where the plane's signed distance is below zero
        std::shared_ptr<Mesh> positive;
    };

    // False (halves untouched) when the plane's normal is zero or the plane leaves the whole mesh on one
    // side.
    static bool Cut(const Mesh& mesh, const Plane& plane, Halves& out);
};

}  // namespace vb
