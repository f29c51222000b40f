/*
 * Holds a scene's root objects in an ordered list that owns them. Objects come in through AddRoot
 * and go out through ReleaseRoot, which hands ownership to the caller, so a root can move
 * elsewhere without being destroyed.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace vb {

namespace {
int g_nextHandle = 1;
}

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex), _handle(g_nextHandle++) {}

// Destroys the roots one at a time, last first, so the earlier roots still exist while a later one
// goes.
Scene::~Scene() {
    while (!_roots.empty()) _roots.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (auto& r : _roots) out.push_back(r.get());
    return out;
}

void Scene::AddRoot(std::unique_ptr<GameObject> object, int index) {
    if (index < 0 || index >= static_cast<int>(_roots.size()))
        _roots.push_back(std::move(object));
    else
        _roots.insert(_roots.begin() + index, std::move(object));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* object) {
    // From the back: a scene is torn down from its last root.
    auto rit = std::find_if(_roots.rbegin(), _roots.rend(), [object](auto& u) { return u.get() == object; });
    if (rit == _roots.rend()) return nullptr;
    // base() of a reverse iterator is one past its element: with roots A, B, C and B found,
    // rit.base() is C and next(rit).base() is B.
    auto it = std::next(rit).base();
    std::unique_ptr<GameObject> owned = std::move(*it);
    _roots.erase(it);
    return owned;
}

int Scene::RootIndex(const GameObject* object) const {
    for (size_t i = 0; i < _roots.size(); ++i)
        if (_roots[i].get() == object) return static_cast<int>(i);
    return -1;
}

}  // namespace vb
