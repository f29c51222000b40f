#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Bounds.h"

namespace vb {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };
enum class MeshTopology { Triangles, Lines };

// Geometry in CPU memory: vertex streams and index lists per submesh. Front faces wind clockwise as
// seen from their outside in the engine's left-handed space. Uploaded by the renderer when first
// drawn after a change. Shared between renderers with std::shared_ptr.
class Mesh : public Object, public std::enable_shared_from_this<Mesh> {
public:
    Mesh();
    ~Mesh() override;

    // A new editable copy of a built-in shape: Cube 1x1x1, Sphere diameter 1, Capsule 2 tall and
    // Cylinder 2 tall (both diameter 1, along Y), Plane 10x10 in XZ facing +Y, Quad 1x1 in XY facing -Z.
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // One shared instance per shape, for renderers that never edit it.
    static const std::shared_ptr<Mesh>& GetPrimitive(PrimitiveType type);

    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<Vector3>& normals() const { return _normals; }
    const std::vector<Vector2>& uv() const { return _uv; }
    const std::vector<Color>& colors() const { return _colors; }
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    int vertexCount() const { return static_cast<int>(_vertices.size()); }

    int subMeshCount() const { return static_cast<int>(_submeshes.size()); }
    void SetSubMeshCount(int count);
    // Triangle index list of a submesh (three per triangle); recalculates the bounds.
    void SetTriangles(std::vector<int> triangles, int submesh = 0);
    // Index list of a submesh with its topology (lines take two per segment).
    void SetIndices(std::vector<int> indices, MeshTopology topology, int submesh = 0);
    const std::vector<int>& GetIndices(int submesh = 0) const;
    MeshTopology GetTopology(int submesh = 0) const;
    // Every submesh's triangles in one list.
    std::vector<int> triangles() const;

    // Smooth normals from the triangles (area weighted; vertices are not welded).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return _bounds; }
    void SetBounds(const Bounds& b) { _bounds = b; }
    void Clear();

    // Grows with every change (the backend re-uploads when it differs).
    uint64_t version() const { return _version; }

    // Coarser versions of this mesh for drawing it small, finest first, each with the largest
    // distance (in this mesh's units) by which its surface departs from the shape the mesh shows.
    // The renderer draws the coarsest whose departure, seen from its camera, stays within
    // Renderer::lodPixelError. They hold only for the mesh as it was given them: any change drops them.
    // The round primitives and the plane come with theirs.
    struct Lod {
        std::shared_ptr<Mesh> mesh;
        float departure = 0;
    };
    void SetLods(std::vector<Lod> lods);
    const std::vector<Lod>& lods() const;

    // How many of each submesh's first triangles close solids: every edge of them is met by one of
    // them turned the other way, so that from any side only their front faces are the nearest
    // (what a shadow map may draw alone). Given by the mesh's maker (the closed primitives, merged
    // scenery); held, like the coarser versions, only for the mesh as it was given them.
    void SetClosedTriangles(std::vector<int> perSubmesh);
    int closedTriangles(int submesh) const;
    // A mesh whose shape stays as it is for many frames (the primitives, merged scenery): the
    // renderer may prepare more for it once (the shadow map's welded indices). Held only for the
    // mesh as it was marked.
    void SetSettled();
    bool settled() const { return _settledVersion == _version; }

private:
    struct SubMesh {
        std::vector<int> indices;
        MeshTopology topology = MeshTopology::Triangles;
    };
    std::vector<Vector3> _vertices, _normals;
    std::vector<Vector2> _uv;
    std::vector<Color> _colors;
    std::vector<SubMesh> _submeshes;
    Bounds _bounds;
    uint64_t _version = 1;
    std::vector<Lod> _lods;
    uint64_t _lodsVersion = 0;
    std::vector<int> _closed;
    uint64_t _closedVersion = 0;
    uint64_t _settledVersion = 0;
};

}  // namespace vb
