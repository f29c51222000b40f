/*
 * Owns the loaded scenes and moves them in and out, with all state in one object reached through
 * M(). The async calls only queue an operation; each Tick gives the front one to Impl::Advance,
 * which takes a load through three stages (read and check the JSON, build the objects, publish and
 * activate) and does an unload in one. LoadScene loops over the same stages on an operation of its
 * own, so it does not wait for the queue. Objects that outlive unloads sit in a separate scene
 * outside the list, which Reset clears last.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>

#include "engine/core/AssetDatabase.h"
#include "engine/core/DataPath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"

namespace fs = std::filesystem;

namespace vb {

// A callback given after completion runs inside this call, so callers need not test isDone first.
void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (_done) {
        callback();
        return;
    }
    _callbacks.push_back(std::move(callback));
}

// Also called for a load that failed, so isDone means the operation is over, not that the scene is
// there. _done is set before the callbacks run, so that a callback which calls OnCompleted again
// is served at once.
void AsyncOperation::Finish() {
    _progress = 1.0f;
    _done = true;
    // The callbacks run from a local list, so the member is not walked while they execute, and
    // their captures are released on return.
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (auto& cb : callbacks) cb();
}

namespace {
// One queued load or unload, with what a load carries between stages: stage 0 fills doc, stage 1
// fills building, and the last stage moves building into the scene list. An unload needs only name
// and op.
struct PendingOp {
    bool load = true;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Additive;
    std::shared_ptr<AsyncOperation> op;
    int stage = 0;
    Json doc;
    std::unique_ptr<Scene> building;
    std::vector<GameObject*> roots;
};

// scenes owns the loaded scenes and active is a borrowed pointer to one of them, so code that
// erases a scene must also repoint active.
struct ManagerState {
    std::string dataRoot = VB_SOURCE_DATA_DIR;
    bool buildListRead = false;
    std::vector<std::string> buildList;
    std::vector<std::unique_ptr<Scene>> scenes;
    // Kept out of scenes so that Single loads, counts and lookups by name or index pass it by.
    std::unique_ptr<Scene> keep;
    Scene* active = nullptr;
    std::deque<PendingOp> ops;
    // One counter serves both listener maps, so an id is in at most one of them and RemoveListener
    // can erase it from both.
    int nextListener = 1;
    std::map<int, std::function<void(Scene*)>> loadedListeners;
    std::map<int, std::function<void(const std::string&)>> unloadedListeners;
};

// Built on first use, so it is ready even for a call made during another file's static
// initialization.
ManagerState& M() {
    static ManagerState m;
    return m;
}

void ReadBuildList() {
    ManagerState& m = M();
    if (m.buildListRead) return;
    // Set before the file is tried, so a missing or bad list is not read again, nor its errors
    // logged again, until SetDataRoot clears the flag.
    m.buildListRead = true;
    m.buildList.clear();
    std::string path = m.dataRoot + "/scenes/build.json";
    Json doc;
    std::string error;
    // No build list is not an error: the list stays empty and CanLoad then goes by the scene file
    // alone.
    if (!fs::exists(path)) return;
    if (!SceneFile::ReadJson(path, doc, error)) {
        Log::Error(error);
        return;
    }
    auto it = doc.find("scenes");
    if (it == doc.end() || !it->is_array()) {
        Log::Error(path + ": field 'scenes': expected an array of scene names");
        return;
    }
    // A bad entry is logged and skipped, and later names move up: in ["A", 5, "B"] the build index
    // of B is 1, not 2.
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& n = (*it)[i];
        std::string field = path + ": field 'scenes[" + std::to_string(i) + "]': ";
        std::string why;
        if (!n.is_string())
            Log::Error(field + "expected a scene name, not " + n.dump());
        else if (!DataPath::IsSafeName(n.get<std::string>(), &why))
            Log::Error(field + "\"" + n.get<std::string>() + "\" is refused: " + why);
        else
            m.buildList.push_back(n.get<std::string>());
    }
}

// Empty when the name would reach outside the scenes folder.
std::string ScenePath(const std::string& name) { return DataPath::Join(M().dataRoot, "scenes", name, ".json"); }

// Ends only when the scene has no root left, so it relies on DestroyNow taking the root out of the
// scene. Roots that callbacks add meanwhile are destroyed too.
void DestroyScene(Scene* scene) {
    // Destroy root by root from the last, so that each release is at the end of the list (linear in the
    // number of roots); callbacks may add or remove roots.
    while (GameObject* root = scene->LastRoot()) Engine::Internal::DestroyNow(root);
}

}  // namespace

// Nested in SceneManager so that these helpers can use the private members of AsyncOperation,
// which has SceneManager as its friend.
struct SceneManager::Impl {
    static void RemoveScene(Scene* scene);
    static bool Advance(PendingOp& p);
};

void SceneManager::Impl::RemoveScene(Scene* scene) {
    ManagerState& m = M();
    // Copied now because the listeners are told the name after the scene object is gone.
    std::string name = scene->name();
    DestroyScene(scene);
    // Searched after the destruction, not before, because callbacks of the dying objects may have
    // changed the list and made an earlier iterator stale.
    auto it = std::find_if(m.scenes.begin(), m.scenes.end(), [scene](auto& u) { return u.get() == scene; });
    if (it == m.scenes.end()) return;
    m.scenes.erase(it);
    // The longest loaded scene takes over as active. With none left active is null, and
    // GetActiveScene makes a new scene on demand.
    if (m.active == scene) m.active = m.scenes.empty() ? nullptr : m.scenes.front().get();
    // Iterates over a copy so that a listener may add or remove listeners; such a change counts
    // from the next event.
    auto listeners = m.unloadedListeners;
    for (auto& [id, l] : listeners) l(name);
}

namespace {
// Whether every object's and component's id and every parent is a whole number. A scene whose ids are
// not (1.5 everywhere) would load as a heap of unlinked objects that no level can be played in; it is
// refused as a whole, like a file that does not parse, with the first such field named.
bool WholeIds(const Json& doc, const std::string& path, std::string& error) {
    auto objects = doc.is_object() ? doc.find("objects") : doc.end();
    if (objects == doc.end() || !objects->is_array()) return true;  // the builder names that
    // A missing or null key passes, and so does 7. 1.5 and "7" are refused, and 2.0 as well, since
    // the JSON library keeps it as a float.
    auto bad = [](const Json& entry, const char* key) {
        auto it = entry.find(key);
        return it != entry.end() && !it->is_null() && !it->is_number_integer();
    };
    for (size_t i = 0; i < objects->size(); ++i) {
        const Json& o = (*objects)[i];
        // Entries of the wrong shape are passed over, as only ids are judged here.
        if (!o.is_object()) continue;
        for (const char* key : {"id", "parent"})
            if (bad(o, key)) {
                error = path + ": objects[" + std::to_string(i) + "]: field '" + key + "': expected a whole number id, not " +
                        o[key].dump() + "; the scene is refused";
                return false;
            }
        auto comps = o.find("components");
        if (comps == o.end() || !comps->is_array()) continue;
        for (size_t k = 0; k < comps->size(); ++k)
            if ((*comps)[k].is_object() && bad((*comps)[k], "id")) {
                error = path + ": objects[" + std::to_string(i) + "] components[" + std::to_string(k) +
                        "]: field 'id': expected a whole number id, not " + (*comps)[k]["id"].dump() + "; the scene is refused";
                return false;
            }
    }
    return true;
}
}  // namespace

// Runs the next stage of the front operation; true when it finished.
bool SceneManager::Impl::Advance(PendingOp& p) {
    ManagerState& m = M();
    if (!p.load) {
        // The name is looked up now, not when the unload was queued, so a load queued ahead has
        // had its turn. If no such scene exists the operation still finishes, so nobody waits on
        // it forever.
        if (Scene* s = SceneManager::GetSceneByName(p.name)) Impl::RemoveScene(s);
        p.op->Finish();
        return true;
    }
    // The stage is advanced before its case runs, so the next call goes on from there: 0 reads, 1
    // builds and 2 lands in default.
    switch (p.stage++) {
        case 0: {
            std::string error;
            std::string path = DataPath::Join(m.dataRoot, "scenes", p.name, ".json", &error);
            if (path.empty()) error = "scene " + error;
            // The order matters: the file is read only with a usable path, and ids are checked
            // only in a document that parsed. Whichever step fails has left its message in error.
            if (path.empty() || !SceneFile::ReadJson(path, p.doc, error) || !WholeIds(p.doc, path, error)) {
                Log::Error(error);
                p.op->Finish();
                return true;
            }
            p.op->_progress = 0.45f;
            return false;
        }
        case 1: {
            int index = SceneManager::GetBuildIndexByName(p.name);
            // The scene is built outside the scene list and not yet marked loaded, as Build
            // requires, so lookups cannot find it half made.
            p.building = std::make_unique<Scene>(p.name, index);
            std::vector<std::string> errors;
            p.roots = SceneFile::Build(p.doc, ScenePath(p.name), p.building.get(), errors);
            // Build problems are logged but do not stop the load; the scene goes on with what
            // could be built.
            for (auto& e : errors) Log::Error(e);
            p.op->_progress = 0.9f;
            return false;
        }
        default: {
            // The old scenes go only now, after the new one was read and built, so a refused file
            // leaves the current scenes in place.
            if (p.mode == LoadSceneMode::Single) {
                while (!m.scenes.empty()) Impl::RemoveScene(m.scenes.back().get());
            }
            // Taken before the move below, which leaves p.building empty.
            Scene* scene = p.building.get();
            // The scene is listed, marked loaded and, where due, made active before Activate, so
            // that Awake and OnEnable can already find it through the manager.
            m.scenes.push_back(std::move(p.building));
            scene->_loaded = true;
            if (!m.active || p.mode == LoadSceneMode::Single) m.active = scene;
            SceneFile::Activate(scene->GetRootGameObjects());
            auto listeners = m.loadedListeners;
            for (auto& [id, l] : listeners) l(scene);
            // Completion callbacks come last, after Awake, OnEnable and the loaded listeners.
            p.op->Finish();
            return true;
        }
    }
}

void SceneManager::SetDataRoot(const std::string& dataDir) {
    // The build list is only marked stale; the next query reads it from the new root.
    M().dataRoot = dataDir;
    M().buildListRead = false;
}

// With an empty build list any existing scene file will do; otherwise the name must be listed as
// well. A refused name gives an empty path, which does not exist.
bool SceneManager::CanLoad(const std::string& name) {
    ReadBuildList();
    if (M().buildList.empty()) return fs::exists(ScenePath(name));
    return std::find(M().buildList.begin(), M().buildList.end(), name) != M().buildList.end() &&
           fs::exists(ScenePath(name));
}

int SceneManager::sceneCountInBuildSettings() {
    ReadBuildList();
    return static_cast<int>(M().buildList.size());
}

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
    ReadBuildList();
    if (index < 0 || index >= static_cast<int>(M().buildList.size())) return "";
    return M().buildList[index];
}

int SceneManager::GetBuildIndexByName(const std::string& name) {
    ReadBuildList();
    auto it = std::find(M().buildList.begin(), M().buildList.end(), name);
    // -1 also marks scenes loaded without a build list, as it does those made by CreateScene.
    return it == M().buildList.end() ? -1 : static_cast<int>(it - M().buildList.begin());
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!CanLoad(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build list or does not exist");
        return nullptr;
    }
    PendingOp p;
    p.load = true;
    p.name = name;
    p.mode = mode;
    p.op = std::make_shared<AsyncOperation>();
    // Taken before p is moved into the queue; caller and queue then share the operation.
    auto op = p.op;
    M().ops.push_back(std::move(p));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::string name = GetSceneNameByBuildIndex(buildIndex);
    if (name.empty()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: no such index");
        return nullptr;
    }
    return LoadSceneAsync(name, mode);
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!CanLoad(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build list or does not exist");
        return nullptr;
    }
    PendingOp p;
    p.name = name;
    p.mode = mode;
    p.op = std::make_shared<AsyncOperation>();
    while (!Impl::Advance(p)) {
    }
    // The stages report failure only to the log, so the result is looked up in the scene list.
    return GetSceneByName(name);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    if (!GetSceneByName(name)) {
        // An unload may be asked for while its load is still queued: operations run in order, so
        // the load is over when the unload's turn comes.
        bool pending = std::any_of(M().ops.begin(), M().ops.end(), [&](auto& p) { return p.load && p.name == name; });
        if (!pending) {
            Log::Error("Unload of scene '" + name + "' failed: the scene is not loaded");
            return nullptr;
        }
    }
    PendingOp p;
    p.load = false;
    p.name = name;
    p.op = std::make_shared<AsyncOperation>();
    auto op = p.op;
    M().ops.push_back(std::move(p));
    return op;
}

// The scene counts as loaded at once, without calling the loaded listeners, and becomes active
// only when no other scene is.
Scene* SceneManager::CreateScene(const std::string& name) {
    auto scene = std::make_unique<Scene>(name, -1);
    scene->_loaded = true;
    Scene* raw = scene.get();
    M().scenes.push_back(std::move(scene));
    if (!M().active) M().active = raw;
    return raw;
}

int SceneManager::sceneCount() { return static_cast<int>(M().scenes.size()); }

Scene* SceneManager::GetSceneAt(int index) {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return M().scenes[index].get();
}

// Of several loaded scenes with the same name, the one loaded first is returned.
Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : M().scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

// A snapshot of borrowed pointers: it does not follow later loads, and a pointer is good only
// until its scene is unloaded.
std::vector<Scene*> SceneManager::loadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : M().scenes) out.push_back(s.get());
    return out;
}

Scene* SceneManager::GetActiveScene() {
    if (!M().active) CreateScene("Untitled");
    return M().active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    // The kept scene is refused because active has to point into the scene list, where RemoveScene
    // looks after it.
    if (!scene || !scene->isLoaded() || scene == M().keep.get()) return false;
    M().active = scene;
    return true;
}

void SceneManager::MoveGameObjectToScene(GameObject* object, Scene* scene) {
    if (!object || !scene) return;
    if (object->parentObject()) {
        Log::Error("Only root objects can be moved to another scene ('" + object->name() + "')");
        return;
    }
    Scene* from = object->_scene;
    if (from == scene) return;
    // Ownership passes from the old scene through this pointer to the new one. If nothing was
    // released, the object stays as it was.
    std::unique_ptr<GameObject> owned = from ? from->ReleaseRoot(object) : nullptr;
    if (!owned) return;
    scene->AddRoot(std::move(owned));
    // Each object of the tree stores its own scene pointer, so the descendants must be updated
    // along with the root.
    object->Visit([scene](GameObject* g) {
        g->_scene = scene;
        return true;
    });
}

Scene* SceneManager::dontDestroyOnLoadScene() {
    if (!M().keep) {
        M().keep = std::make_unique<Scene>("DontDestroyOnLoad", -1);
        M().keep->_loaded = true;
    }
    return M().keep.get();
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene*)> listener) {
    int id = M().nextListener++;
    M().loadedListeners[id] = std::move(listener);
    return id;
}

int SceneManager::AddSceneUnloadedListener(std::function<void(const std::string&)> listener) {
    int id = M().nextListener++;
    M().unloadedListeners[id] = std::move(listener);
    return id;
}

void SceneManager::RemoveListener(int id) {
    M().loadedListeners.erase(id);
    M().unloadedListeners.erase(id);
}

void SceneManager::Tick() {
    ManagerState& m = M();
    if (m.ops.empty()) return;
    // Operations run one after another, one stage per frame.
    PendingOp& front = m.ops.front();
    // Popped only once finished, so a load takes three ticks. Callbacks may queue more operations
    // meanwhile, since push_back on a deque leaves references to its elements valid.
    if (Impl::Advance(front)) m.ops.pop_front();
}

// Queued operations are dropped without finishing, so their callbacks do not run, and unloaded
// listeners are not told. Listeners, data root and build list are kept.
void SceneManager::Reset() {
    ManagerState& m = M();
    m.ops.clear();
    while (!m.scenes.empty()) {
        Scene* s = m.scenes.back().get();
        DestroyScene(s);
        m.scenes.pop_back();
    }
    m.active = nullptr;
    if (m.keep) {
        DestroyScene(m.keep.get());
        m.keep.reset();
    }
}

}  // namespace vb
