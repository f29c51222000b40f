#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"

namespace vb {

class GameObject;
class Scene;
class Transform;

// Scene and prefab files. A file is {"objects": [...]}; each object has "id", "name", "tag", "layer"
// (number or name), "active", "parent" (an id, 0 for a root), "position", "rotation" (Euler angles or a
// quaternion), "scale", "components" and optionally "prefab" (instantiate that prefab here, with the
// object's own values over the prefab root's). A component is {"type", "id", "enabled", fields...};
// a reference field holds the id of an object or component of the same file. Child order is file order.
class SceneFile {
public:
    static bool ReadJson(const std::string& path, Json& out, std::string& error);

    // Builds the objects of a file without running any callback. Roots go into `scene` (which must
    // not be loaded yet) or under `parent`. Problems are appended to `errors`, naming file and field.
    static std::vector<GameObject*> Build(const Json& doc, const std::string& context, Scene* scene,
                                          std::vector<std::string>& errors);
    // Runs Awake and OnEnable over freshly attached objects, parents before children.
    static void Activate(const std::vector<GameObject*>& roots);

    // Instantiates data/prefabs/<name>.json under parent (or at the root of the active scene).
    static GameObject* InstantiatePrefab(const std::string& name, Transform* parent = nullptr);
    static std::string PrefabPath(const std::string& name);
    // Writes an object and its descendants in file form, with instance ids as ids.
    static Json Write(GameObject* root);
    // Builds and throws away a scene or prefab file; returns its problems.
    static std::vector<std::string> Check(const std::string& path);
};

}  // namespace vb
