#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace vb {

class Component;
class Transform;
class Scene;

// A node of a scene: a name, a tag, a layer, an active flag, a transform and components.
// Children are owned by their parent, root objects by their scene.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // Creates an active object at the root of the given scene (default: the active scene).
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);

    Transform* transform() const { return _transform; }
    Scene* scene() const;

    // Adds a component; it is awoken (and enabled) at once when the object is active in the hierarchy.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    // By registered class name; nothing (and an error) for an unknown name.
    Component* AddComponent(const std::string& typeName);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first in child order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    Component* GetComponent(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer);

    bool destroyRequested() const { return _destroyRequested; }

    GameObject* parentObject() const { return _parent; }
    // Children in order (owned here).
    int childCount() const { return static_cast<int>(_children.size()); }
    GameObject* child(int i) const { return _children[i].get(); }

    // First active object with the name; a path "A/B" walks from a root.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    // Every live component of type T across the loaded scenes, in scene and hierarchy order.
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);

    // Visits this object and its descendants depth first; return false from the visitor to stop.
    bool Visit(const std::function<bool(GameObject*)>& visitor, bool includeInactive = true);

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    friend class Component;
    explicit GameObject(std::string name);
    void UpdateActiveInHierarchy(bool parentActive);
    static void ForEachLoadedRoot(const std::function<bool(GameObject*)>& visitor);
    // Takes a component off the object and destroys it.
    void RemoveComponent(Component* component);
    void* CachedLookup(const std::type_info& type) const;
    void RememberLookup(const std::type_info& type, void* found) const;

    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyRequested = false;
    // GetComponent<T> answers by type, found by a dynamic_cast over every component (a string compare per
    // class in the chain across libraries); the UI asks for the same few types thousands of times a frame.
    // Emptied whenever the component list changes; nothing is remembered while components are being
    // destroyed.
    struct Lookup {
        const std::type_info* type;
        void* found;
    };
    mutable std::vector<Lookup> _lookups;
    int _lookupsFrozen = 0;
};

// Destroys a game object (with its children) or a component at the end of the frame, after `delay` seconds
// of game time when given.
void Destroy(Object* object, float delay = 0.0f);
// Destroys at once; for tests and editor-like tools.
void DestroyImmediate(Object* object);
// Keeps a root object (and its children) across scene unloads.
void DontDestroyOnLoad(GameObject* object);
// Copies an object with its components (their saved fields), children and active flags.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

}  // namespace vb

namespace vb {

template <class T> T* GameObject::GetComponent() const {
    if (void* known = CachedLookup(typeid(T))) return known == this ? nullptr : static_cast<T*>(known);
    T* found = nullptr;
    for (auto& c : _components)
        if ((found = dynamic_cast<T*>(c.get()))) break;
    // The object itself stands for "none" (a null would read as "not asked yet").
    RememberLookup(typeid(T), found ? static_cast<void*>(found) : const_cast<GameObject*>(this));
    return found;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    if (!GetComponent<T>()) return out;
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    const_cast<GameObject*>(this)->Visit(
        [&](GameObject* go) {
            if (!includeInactive && !go->activeInHierarchy()) return true;
            found = go->GetComponent<T>();
            return found == nullptr;
        },
        true);
    return found;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->Visit(
        [&](GameObject* go) {
            if (!includeInactive && !go->activeInHierarchy()) return true;
            for (T* t : go->GetComponents<T>()) out.push_back(t);
            return true;
        },
        true);
    return out;
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->_parent) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->template GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachLoadedRoot([&](GameObject* root) {
        for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return true;
    });
    return out;
}

template <class T> T* GameObject::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachLoadedRoot([&](GameObject* root) {
        found = root->GetComponentInChildren<T>(includeInactive);
        return found == nullptr;
    });
    return found;
}

template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

}  // namespace vb

#include "engine/core/Transform.h"
