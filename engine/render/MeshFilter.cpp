/*
 * Saves and restores which mesh the filter holds through one Serialize that runs in both
 * directions. A mesh found in the shape table goes out by name with an id of 0, another mesh by
 * instance id; on reading, an id that still finds a live mesh wins over the name.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(MeshFilter);

namespace {
const std::pair<const char*, PrimitiveType> kShapes[] = {
    {"Cube", PrimitiveType::Cube},         {"Sphere", PrimitiveType::Sphere}, {"Capsule", PrimitiveType::Capsule},
    {"Cylinder", PrimitiveType::Cylinder}, {"Plane", PrimitiveType::Plane},   {"Quad", PrimitiveType::Quad}};
}

void MeshFilter::Serialize(FieldIO& io) {
    // Files name a built-in shape; copies made in play (Instantiate) share the very mesh by id.
    std::string shape;
    int64_t meshId = 0;
    if (!io.reading() && _mesh) {
        for (auto& [n, type] : kShapes)
            if (_mesh == Mesh::GetPrimitive(type)) shape = n;
        if (shape.empty()) meshId = _mesh->GetInstanceID();
    }
    io("mesh", shape);
    if (!io.reading() || meshId) io("meshId", meshId);
    if (!io.reading()) return;
    io("meshId", meshId);
    // weak_from_this is expired when no shared_ptr owns the mesh, and shared_from_this would then
    // throw, so such a mesh is passed over and the name is tried.
    if (meshId)
        if (auto* m = dynamic_cast<Mesh*>(Object::FindByInstanceID(meshId)); m && !m->weak_from_this().expired()) {
            _mesh = m->shared_from_this();
            return;
        }
    // With no live id and no name, the mesh held before stays.
    if (shape.empty()) return;
    for (auto& [n, type] : kShapes)
        if (shape == n) {
            _mesh = Mesh::GetPrimitive(type);
            return;
        }
    Log::Error(io.context() + ": field 'mesh': unknown shape \"" + shape + "\"");
}

}  // namespace vb
