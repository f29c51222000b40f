#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Plane.h"

namespace vb {

class GameObject;
class Material;
class Mesh;
class MeshRenderer;

// What a cut produced: whether it cut, the object that kept the negative side (the cut object itself), the
// copy that took the positive side, and each side's renderer (nothing when the side has none).
struct SliceOutcome {
    bool sliced = false;
    GameObject* negativeObject = nullptr;
    GameObject* positiveObject = nullptr;
    MeshRenderer* negativeRenderer = nullptr;
    MeshRenderer* positiveRenderer = nullptr;
};

// Cuts its object's mesh by a world plane. The object keeps the negative side; a copy of the object, with
// its own components (their saved fields), children and body, takes the positive side. Each half gets its
// own mesh (the cut faces as the last submesh, drawn with the cut material) and its convex mesh collider
// rebuilt from that mesh. A request carrying the slice id this slicer served last is ignored.
class ObjectSlicer : public Component {
public:
    using Completion = std::function<void(const SliceOutcome&)>;

    // A slice id no request has used yet.
    static int NewSliceId();

    // Cuts at once and calls `done` with the outcome (not cut: a zero normal, a plane that misses the
    // mesh, or no mesh). False, without a call, when the id repeats the last one served.
    bool Slice(const Plane& worldPlane, int sliceId, const Completion& done);

    // The material of the cut faces (nothing: the renderer's last material).
    const std::shared_ptr<Material>& cutMaterial() const { return _cutMaterial; }
    void SetCutMaterial(std::shared_ptr<Material> material) { _cutMaterial = std::move(material); }
    int lastSliceId() const { return _lastSliceId; }

private:
    void TakeHalf(GameObject* object, const std::shared_ptr<Mesh>& half) const;

    std::shared_ptr<Material> _cutMaterial;
    int _lastSliceId = 0;
};

}  // namespace vb
