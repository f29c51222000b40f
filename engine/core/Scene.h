#pragma once
#include <memory>
#include <string>
#include <vector>

namespace vb {

class GameObject;

// A loaded scene: its root objects in order. Owned by the scene manager; valid until unloaded.
class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1);
    ~Scene();

    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    // Unique for the life of the process.
    int handle() const { return _handle; }
    bool isLoaded() const { return _loaded; }
    int rootCount() const { return static_cast<int>(_roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;
    // The last root object; null when there is none.
    GameObject* LastRoot() const { return _roots.empty() ? nullptr : _roots.back().get(); }

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Engine;
    friend class SceneFile;
    void AddRoot(std::unique_ptr<GameObject> object, int index = -1);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject* object);
    int RootIndex(const GameObject* object) const;

    std::string _name;
    int _buildIndex;
    int _handle;
    bool _loaded = false;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace vb
