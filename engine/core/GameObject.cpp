/*
 * Implements the object tree: ownership of children and components, activation, searches, and the
 * free functions that copy, keep and destroy objects. A component gets Awake once and then
 * OnEnable, either when it is added to a live, active object or later, when
 * UpdateActiveInHierarchy finds the object active. These callbacks run arbitrary code that may
 * destroy the component or the object itself, so the code holds Refs across them and tests them
 * again afterwards. Type lookups are cached per object, and the cache is cleared whenever the
 * component list changes.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/ChangeCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunningLists.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

GameObject::GameObject(std::string name) {
    _name = std::move(name);
    auto t = std::make_unique<Transform>();
    t->_gameObject = this;
    // The Transform is marked awake from the start, so it never gets Awake from this file;
    // UpdateActiveInHierarchy also skips it.
    t->_awoken = true;
    _transform = t.get();
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components in reverse order of addition.
    while (!_children.empty()) _children.pop_back();
    // Components may look up others from their destructors. Freezing keeps such a result, which
    // may soon dangle, out of the cache.
    ++_lookupsFrozen;
    _lookups.clear();
    while (!_components.empty()) _components.pop_back();
}

// Entries are matched by the address of the type_info. A hit moves one place forward: found at
// index 3, it is swapped with index 2 and returned from there.
void* GameObject::CachedLookup(const std::type_info& type) const {
    for (size_t i = 0; i < _lookups.size(); ++i)
        if (_lookups[i].type == &type) {
            // What is asked often drifts to the front.
            if (i > 0) std::swap(_lookups[i], _lookups[i - 1]);
            return _lookups[i > 0 ? i - 1 : 0].found;
        }
    return nullptr;
}

void GameObject::RememberLookup(const std::type_info& type, void* found) const {
    if (_lookupsFrozen == 0) _lookups.push_back({&type, found});
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(_components.begin(), _components.end(), [component](auto& u) { return u.get() == component; });
    if (it == _components.end()) return;
    // The component leaves the list and the cache before its destructor runs, so lookups made by
    // the destructor cannot find it.
    std::unique_ptr<Component> dying = std::move(*it);
    _components.erase(it);
    _lookups.clear();
    // A counter rather than a flag, because one component's destructor may remove another and the
    // freezes then nest.
    ++_lookupsFrozen;
    dying.reset();
    --_lookupsFrozen;
}

// The scene owns the new object; the returned pointer does not. A null scene means the active one.
GameObject* GameObject::Create(std::string name, Scene* scene) {
    if (!scene) scene = SceneManager::GetActiveScene();
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    raw->_scene = scene;
    scene->AddRoot(std::move(go));
    return raw;
}

Scene* GameObject::scene() const { return _scene; }

// Component callbacks run only for objects in a loaded scene.
static bool IsLive(const GameObject* go) { return go->scene() && go->scene()->isLoaded(); }

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* c = component.get();
    c->_gameObject = this;
    _components.push_back(std::move(component));
    // A cached lookup may predate the new component.
    _lookups.clear();
    Engine::Internal::Track(c);
    // On an inactive object the component stays asleep until UpdateActiveInHierarchy wakes it.
    if (IsLive(this) && _activeInHierarchy) {
        Ref<Component> alive(c);
        c->_awoken = true;
        Engine::Guarded(c, "Awake", [c] { c->Awake(); });
        // Awake may have destroyed or disabled the component, deactivated the object, or toggled
        // it so that OnEnable already ran, so everything is tested again.
        if (alive && c->_enabled && _activeInHierarchy && !c->_enabledCalled) {
            // Set before the call, so that a nested activation change inside OnEnable does not
            // call it twice and can pair it with OnDisable.
            c->_enabledCalled = true;
            RunningLists::MayStart(c);
            Engine::Guarded(c, "OnEnable", [c] { c->OnEnable(); });
        }
        // Callers must expect null: the component can be destroyed by its own Awake or OnEnable.
        if (!alive) return nullptr;
    }
    return c;
}

Component* GameObject::AddComponent(const std::string& typeName) {
    auto c = TypeRegistry::CreateComponent(typeName);
    if (!c) {
        Log::Error("No component class named \"" + typeName + "\"");
        return nullptr;
    }
    return AddComponent(std::move(c));
}

Component* GameObject::GetComponent(const std::string& typeName) const {
    // The name must match exactly, and the first match in list order wins.
    for (auto& c : _components)
        if (c->TypeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // Under an inactive parent only the object's own flag changes; its effective state stays false
    // and no callbacks run until the parent is activated.
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf;
    // When the effective state is unchanged, the children's is too, so the whole subtree can be
    // skipped.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    ActivationChanges.Bump();
    if (now)
        for (auto& c : _components) RunningLists::MayRun(c.get());
    // A callback may destroy this object; self becomes null then, and members must not be touched
    // any more.
    Ref<GameObject> self(this);
    if (IsLive(this)) {
        // Callbacks may add or destroy components: walk a snapshot and skip the dead.
        std::vector<Ref<Component>> snapshot;
        for (auto& c : _components) snapshot.emplace_back(c.get());
        for (auto& ref : snapshot) {
            Component* c = ref.get();
            if (!c || c == _transform) continue;
            if (now) {
                if (!c->_awoken) {
                    c->_awoken = true;
                    Engine::Guarded(c, "Awake", [c] { c->Awake(); });
                }
                // The same tests as in AddComponent: Awake may have changed any of these.
                if (ref && c->_enabled && _activeInHierarchy && !c->_enabledCalled) {
                    c->_enabledCalled = true;
                    RunningLists::MayStart(c);
                    Engine::Guarded(c, "OnEnable", [c] { c->OnEnable(); });
                }
            } else {
                // OnDisable goes only to components whose OnEnable was called, which keeps the two
                // paired.
                if (c->_enabledCalled) {
                    c->_enabledCalled = false;
                    Engine::Guarded(c, "OnDisable", [c] { c->OnDisable(); });
                }
                // Modules are told even about components that were never enabled, unless OnDisable
                // destroyed them.
                if (ref) Engine::Internal::NotifyDeactivated(c);
            }
            if (!self) return;
        }
    }
    std::vector<Ref<GameObject>> children;
    for (auto& ch : _children) children.emplace_back(ch.get());
    // Passes the current state rather than `now`, because a callback may have switched this object
    // again in the meantime.
    for (auto& ch : children)
        if (ch && self) ch->UpdateActiveInHierarchy(_activeInHierarchy);
}

void GameObject::SetLayer(int layer) { _layer = std::clamp(layer, 0, 31); }

// False means the visitor asked to stop, and it ends the whole walk. A skipped inactive object
// returns true, so its subtree is left out but its siblings are still visited.
bool GameObject::Visit(const std::function<bool(GameObject*)>& visitor, bool includeInactive) {
    if (!includeInactive && !_activeInHierarchy) return true;
    if (!visitor(this)) return false;
    for (size_t i = 0; i < _children.size(); ++i)
        if (!_children[i]->Visit(visitor, includeInactive)) return false;
    return true;
}

void GameObject::ForEachLoadedRoot(const std::function<bool(GameObject*)>& visitor) {
    // A copy, so that adding the kept scene does not alter the manager's list; that scene's roots
    // come last.
    std::vector<Scene*> scenes = SceneManager::loadedScenes();
    scenes.push_back(SceneManager::dontDestroyOnLoadScene());
    for (Scene* s : scenes)
        for (GameObject* root : s->GetRootGameObjects())
            if (!visitor(root)) return;
}

GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    auto slash = name.find('/');
    // "A/B/C" is split into the root name "A" and the path "B/C", which is resolved from that
    // root's transform. If one root named "A" lacks the path, the next one is tried.
    if (slash != std::string::npos) {
        std::string first = name.substr(0, slash), rest = name.substr(slash + 1);
        ForEachLoadedRoot([&](GameObject* root) {
            if (root->name() == first && root->activeInHierarchy()) {
                Transform* t = root->transform()->Find(rest);
                if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
            }
            return found == nullptr;
        });
        return found;
    }
    // Without a slash, objects at any depth are compared, parents before children, and only active
    // ones.
    ForEachLoadedRoot([&](GameObject* root) {
        root->Visit(
            [&](GameObject* go) {
                if (go->name() == name) found = go;
                return found == nullptr;
            },
            false);
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    ForEachLoadedRoot([&](GameObject* root) {
        root->Visit(
            [&](GameObject* go) {
                if (go->CompareTag(tag)) found = go;
                return found == nullptr;
            },
            false);
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    ForEachLoadedRoot([&](GameObject* root) {
        root->Visit(
            [&](GameObject* go) {
                if (go->CompareTag(tag)) out.push_back(go);
                // Always continues, since every match is wanted.
                return true;
            },
            false);
        return true;
    });
    return out;
}

void Destroy(Object* object, float delay) {
    if (object) Engine::Internal::ScheduleDestroy(object, delay);
}

void DestroyImmediate(Object* object) {
    if (object) Engine::Internal::DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parentObject()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping the root of '" + object->name() + "'");
        // A child cannot move alone, so its topmost ancestor is kept, along with everything below
        // it.
        object = object->transform()->root()->gameObject();
    }
    SceneManager::MoveGameObjectToScene(object, SceneManager::dontDestroyOnLoadScene());
}

// Copies by writing the original to JSON and building new objects from it, so the clone has what
// the scene format stores. Returns null for a null original or when nothing could be built.
GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    Json doc = SceneFile::Write(original);
    // A temporary home for the copy, which has to leave it through SetParent or
    // MoveGameObjectToScene before this function returns.
    Scene construction("(instantiate)");
    std::vector<std::string> errors;
    auto roots = SceneFile::Build(doc, "instantiate '" + original->name() + "'", &construction, errors);
    // Errors are logged but do not stop the copy; only an empty result does.
    for (auto& e : errors) Log::Error(e);
    if (roots.empty()) return nullptr;
    GameObject* clone = roots.front();
    clone->SetName(original->name() + "(Clone)");
    if (parent) {
        // Under a parent the copy keeps the original's local placement.
        clone->transform()->SetParent(parent, false);
    } else {
        // An original outside a loaded scene is copied into the active scene.
        SceneManager::MoveGameObjectToScene(clone, original->scene() && original->scene()->isLoaded()
                                                       ? original->scene()
                                                       : SceneManager::GetActiveScene());
        // Without a parent the copy takes the original's world placement, since the original may
        // itself sit under a parent.
        clone->transform()->SetPositionAndRotation(original->transform()->position(),
                                                   original->transform()->rotation());
    }
    // Comes last, so that the name, parent, scene and placement are already set when the copy is
    // activated.
    SceneFile::Activate({clone});
    return clone;
}

}  // namespace vb
