#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/RenderBackend.h"

namespace vb {

class Camera;
class Material;
class Mesh;
class MeshRenderer;
class Transform;

// Pieces of scenery that never move, merged into one mesh in world space and drawn in one draw (of
// the runs of its indices a view takes: the pieces in view, each whole or in one of its mesh's
// coarser versions, which the merged mesh keeps after every piece whole): all
// of them share a material but for its colour, which each piece's vertices carry (DrawCommand::
// tinted), a layer, a shadow mode and a cell of space (StaticBatching). With an anchor, the pieces
// are children of it that never move against it, merged in its space and drawn where it is. A piece that is turned off
// leaves the merged mesh until it is turned on again; a piece that moves or whose mesh, material or
// shadow mode changes leaves the batch for good and is drawn on its own again.
class StaticBatch {
public:
    // One version of a piece in the merged mesh: its run of indices, how far it departs from the
    // piece's shape (in the batch's units) and whether it closes a solid (Mesh::closedTriangles).
    struct Version {
        int first = 0, count = 0;
        float departure = 0;
        bool closed = false;
    };
    struct Piece {
        Ref<MeshRenderer> renderer;
        int slot = 0;
        // As it was merged: what it must still be to stay.
        const Mesh* mesh = nullptr;
        uint64_t meshVersion = 0;
        const Material* material = nullptr;
        uint64_t materialVersion = 0;
        uint64_t transformVersion = 0;
        Matrix4x4 placement;
        bool shown = false;  // in the merged mesh now
        float size = 0;      // the diagonal of its world box
        // While shown: its box in the batch's space, and its versions in the merged mesh, the whole
        // one first, then one for each of its mesh's coarser versions that departs somewhere;
        // versionOfLod[i] is the version drawn for the mesh's lods()[i].
        Bounds box;
        std::vector<Version> versions;
        std::vector<int> versionOfLod;
    };

    // `material`: the pieces' shared look with a white colour (the pieces' colours are in the vertices).
    StaticBatch(std::shared_ptr<Material> material, int layer, bool castShadows, bool receiveShadows,
                Transform* anchor = nullptr);
    ~StaticBatch();
    StaticBatch(const StaticBatch&) = delete;
    StaticBatch& operator=(const StaticBatch&) = delete;

    // Takes a renderer's material slot in (it is drawn by the batch from now on).
    void Add(MeshRenderer& renderer, int slot);
    // Lets go of pieces that moved, changed or died, and remerges when a piece was turned off or on.
    // False when no piece is left.
    bool Refresh();

    int layer() const { return _layer; }
    bool castShadows() const { return _castShadows; }
    bool receiveShadows() const { return _receiveShadows; }
    // The shown pieces' world box (empty when none is shown).
    Bounds bounds() const;
    Transform* anchor() const { return _anchor.get(); }
    bool empty() const { return _shownTriangles == 0; }
    const Mesh* mesh() const { return _mesh.get(); }
    const std::vector<Piece>& pieces() const { return _pieces; }
    // The one draw, sorted by the middle of its box.
    DrawCommand Command() const;
    // The runs of the merged mesh's indices a camera draws (for Command's ranges): the pieces in its
    // frustum (those out of it counted in `culled`), each in the version of its mesh it would take
    // drawn alone (CoarserVersion, `lodPixelError` of 0 taking them whole). Whether any piece took
    // a coarser version.
    bool SelectInView(const std::array<Plane, 6>& planes, const Matrix4x4& viewProjection, float pixelsPerUnit,
                      float lodPixelError, std::vector<IndexRange>& out, int& culled) const;
    // The runs the sun's shadow map draws: the pieces marked in `reaches` (by index in pieces()),
    // each from its coarsest version departing no more than `allowed` (below 0: whole).
    bool SelectCasting(const std::vector<bool>& reaches, float allowed, std::vector<IndexRange>& out) const;
    // The runs of the versions `choose` gives each shown piece (its index in Piece::versions, or -1
    // to leave it out), appended to `out` in the pieces' order, each with its version's departure
    // times `insetScale` (the anchor's stretch) as its inset. Whether any piece took a coarser version.
    bool Select(const std::function<int(const Piece&)>& choose, float insetScale, std::vector<IndexRange>& out) const;

private:
    void Release(Piece& piece);
    void Merge();
    // Where a piece stands in the batch's space: the world's, or its anchor's.
    Matrix4x4 PlacementOf(const MeshRenderer& renderer) const;

    std::shared_ptr<Material> _material;
    std::shared_ptr<Mesh> _mesh;
    Ref<Transform> _anchor;
    bool _anchored = false;
    int _layer = 0;
    bool _castShadows = true, _receiveShadows = true;
    std::vector<Piece> _pieces;
    Bounds _bounds;
    size_t _shownTriangles = 0;
    bool _dirty = true;
};

}  // namespace vb
