/*
 * Builds game objects from JSON documents and writes them back to JSON. Building goes in passes
 * over one document: objects and components with their ids, then parents, then local transforms,
 * then component fields, so an entry may refer to one that comes later. A prefab entry repeats
 * this for the prefab's document. Activate then runs Awake and OnEnable on the finished trees.
 * Faults in the data are collected as messages while building goes on with what can be used.
 * Parsed prefabs stay in a static cache shared by the builds.
 */
#include "engine/core/SceneFile.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/AssetDatabase.h"
#include "engine/core/DataPath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/RunningLists.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

namespace {
// Ids of one file; ids it does not define are instance ids (references a copy keeps to outside objects).
class FileRefs : public RefTable {
public:
    // Filled while objects and components are made, and complete before any field of that document
    // is read. Each prefab expansion gets its own table, so two instances of one prefab can use
    // the same ids.
    std::unordered_map<int64_t, Object*> byId;
    bool allowInstanceIds = false;
    Object* Resolve(int64_t id) const override {
        auto it = byId.find(id);
        if (it != byId.end()) return it->second;
        // An id defined in the document wins over an instance id with the same number; an unknown
        // id gives null when instance ids are not allowed.
        return allowInstanceIds ? Object::FindByInstanceID(id) : nullptr;
    }
    int64_t IdOf(const Object* o) const override { return o->GetInstanceID(); }
};

// Callers keep pointers into this map while nested prefabs add to it. A std::map leaves its
// elements in place on insertion, so those pointers stay valid.
std::map<std::string, Json>& PrefabCache() {
    static std::map<std::string, Json> cache;
    return cache;
}

// The builder reads these keys itself, so they are left out of the unknown field warning.
const std::set<std::string> kComponentKeys = {"type", "id", "enabled"};

// Objects one prefab instance may expand to, nested prefabs included.
constexpr size_t kMaxPrefabObjects = 20000;
// Compared with the length of the include chain: with 16 names already on it, one more prefab is
// refused.
constexpr int kMaxPrefabDepth = 16;

// What one build shares across the prefabs it expands.
struct BuildState {
    // Prefabs being expanded, outermost first (to refuse a prefab that includes itself).
    std::vector<std::string> including;
    // Objects made so far by the outermost prefab instance being expanded.
    size_t prefabObjects = 0;
    // Set when the limit is passed. It stops the object loops of the enclosing prefabs too, so the
    // limit is reported once and not at each level.
    bool overBudget = false;
};

// Ids and parents are whole numbers: 1.5 or 1e30 are refused rather than cut or overflowed.
bool ReadId(const Json& entry, const char* key, int64_t& out, const std::string& ctx, std::vector<std::string>& errors) {
    auto it = entry.find(key);
    if (it == entry.end() || it->is_null()) return false;
    if (!it->is_number_integer()) {
        errors.push_back(ctx + ": field '" + key + "': expected a whole number id, not " + it->dump());
        return false;
    }
    // An id such as 9223372036854775808 is a valid unsigned number but does not fit int64_t, and
    // would come out negative.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
        errors.push_back(ctx + ": field '" + key + "': id " + it->dump() + " is out of range");
        return false;
    }
    out = it->get<int64_t>();
    return true;
}

// Returns false both for a missing key and for a value of the wrong type, but only the second adds
// an error. get throws before the assignment, so `out` then keeps the default the caller gave it.
template <class T> bool ReadOptional(const Json& entry, const char* key, T& out, const std::string& ctx,
                                     std::vector<std::string>& errors) {
    auto it = entry.find(key);
    if (it == entry.end()) return false;
    try {
        out = it->get<T>();
        return true;
    } catch (const nlohmann::json::exception& e) {
        errors.push_back(ctx + ": field '" + key + "': " + e.what());
        return false;
    }
}
}  // namespace

bool SceneFile::ReadJson(const std::string& path, Json& out, std::string& error) {
    return JsonFile::Read(path, out, error);
}

// Used in this file to name the prefab in messages. Loading builds its path through DataPath::Join
// instead, which can refuse a name.
std::string SceneFile::PrefabPath(const std::string& name) {
    return AssetDatabase::dataRoot() + "/prefabs/" + name + ".json";
}

// On success `out` points into the cache, so the caller must not change or free it. A failed read
// is not cached and is tried again on the next call; a file that was read once is not read again,
// even if it changes on disk.
static bool LoadPrefabJson(const std::string& name, const Json*& out, std::string& error) {
    std::string path = DataPath::Join(AssetDatabase::dataRoot(), "prefabs", name, ".json", &error);
    if (path.empty()) {
        error = "prefab " + error;
        return false;
    }
    auto& cache = PrefabCache();
    auto it = cache.find(path);
    if (it == cache.end()) {
        Json doc;
        if (!SceneFile::ReadJson(path, doc, error)) return false;
        it = cache.emplace(path, std::move(doc)).first;
    }
    out = &it->second;
    return true;
}

// Makes the objects of one document in `scene` and returns those without a usable parent, in file
// order. It calls itself for a prefab entry, with a new id table but the same error list and build
// state.
static std::vector<GameObject*> BuildWith(const Json& doc, const std::string& context, Scene* scene,
                                          std::vector<std::string>& errors, FileRefs& refs, BuildState& state) {
    std::vector<GameObject*> roots;
    if (!doc.is_object()) {
        errors.push_back(context + ": expected an object {\"objects\": [...]}, not " + std::string(doc.type_name()));
        return roots;
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        errors.push_back(context + ": field 'objects': expected an array of objects");
        return roots;
    }
    // Only objects made inside a prefab count towards the limit; the plain entries of a scene file
    // do not.
    const bool inPrefab = !state.including.empty();
    // What the later passes need of each entry. The Json pointers point into `doc`, which must
    // outlive the build. Components are paired with their own entries because refused ones are
    // skipped, so positions in the two lists need not match.
    struct Built {
        const Json* entry;
        GameObject* go;
        std::string ctx;
        std::vector<std::pair<const Json*, Component*>> components;
        int64_t parent = 0;
    };
    std::vector<Built> built;
    for (size_t i = 0; i < objects->size(); ++i) {
        const Json& entry = (*objects)[i];
        std::string name = "GameObject";
        std::string ctx = context + ": objects[" + std::to_string(i) + "]";
        if (inPrefab) {
            if (state.overBudget) break;
            if (++state.prefabObjects > kMaxPrefabObjects) {
                state.overBudget = true;
                errors.push_back(ctx + ": prefab \"" + state.including.front() + "\" expands to more than " +
                                 std::to_string(kMaxPrefabObjects) + " objects; the rest is left out");
                break;
            }
        }
        if (!entry.is_object()) {
            errors.push_back(ctx + ": expected an object");
            continue;
        }
        ReadOptional(entry, "name", name, ctx, errors);
        ctx += " '" + name + "'";
        GameObject* go = nullptr;
        std::string prefab;
        if (ReadOptional(entry, "prefab", prefab, ctx, errors)) {
            const Json* prefabDoc = nullptr;
            std::string error;
            // With "a" and "b" on the chain and "a" asked for again, the message reads: "a"
            // includes "b" includes "a".
            auto cycle = std::find(state.including.begin(), state.including.end(), prefab);
            if (cycle != state.including.end()) {
                std::string chain;
                for (auto it = cycle; it != state.including.end(); ++it) chain += "\"" + *it + "\" includes ";
                errors.push_back(ctx + ": field 'prefab': a prefab includes itself (" + chain + "\"" + prefab + "\")");
            } else if (static_cast<int>(state.including.size()) >= kMaxPrefabDepth) {
                errors.push_back(ctx + ": field 'prefab': prefabs nest more than " + std::to_string(kMaxPrefabDepth) +
                                 " deep");
            } else if (state.overBudget) {
                // Already reported once for this prefab instance.
            } else if (!LoadPrefabJson(prefab, prefabDoc, error)) {
                errors.push_back(ctx + ": field 'prefab': " + error);
            } else {
                FileRefs inner;
                inner.allowInstanceIds = refs.allowInstanceIds;
                bool outermost = state.including.empty();
                // Each prefab placed directly in a scene file starts its own count; the prefabs
                // nested in it share that count.
                if (outermost) {
                    state.prefabObjects = 0;
                    state.overBudget = false;
                }
                state.including.push_back(prefab);
                auto prefabRoots = BuildWith(*prefabDoc, SceneFile::PrefabPath(prefab), scene, errors, inner, state);
                state.including.pop_back();
                // Without this, one oversized prefab would make the scene's next prefab entry be
                // skipped without a message.
                if (outermost) state.overBudget = false;
                if (!prefabRoots.empty()) {
                    go = prefabRoots.front();
                    // Without a name in the entry the prefab root keeps its own; `name` then holds
                    // just the default.
                    if (entry.contains("name")) go->SetName(name);
                }
            }
        }
        // An entry whose prefab could not be expanded still becomes a plain object, so that its
        // id, components and children have somewhere to go.
        if (!go) go = GameObject::Create(name, scene);
        std::string tag;
        if (ReadOptional(entry, "tag", tag, ctx, errors)) go->SetTag(tag);
        if (auto l = entry.find("layer"); l != entry.end()) {
            if (l->is_number_integer() && l->get<int64_t>() >= 0 && l->get<int64_t>() <= 31)
                go->SetLayer(static_cast<int>(l->get<int64_t>()));
            else if (l->is_string() && Layers::NameToLayer(l->get<std::string>()) >= 0)
                go->SetLayer(Layers::NameToLayer(l->get<std::string>()));
            else
                errors.push_back(ctx + ": field 'layer': unknown layer " + l->dump());
        }
        bool active = true;
        if (ReadOptional(entry, "active", active, ctx, errors)) go->SetActive(active);
        Built b{&entry, go, ctx, {}, 0};
        ReadId(entry, "parent", b.parent, ctx, errors);
        int64_t id = 0;
        // Id 0 is not recorded, since a parent of 0 means a root. When an id is used twice the
        // later entry takes it.
        if (ReadId(entry, "id", id, ctx, errors) && id != 0) {
            if (refs.byId.count(id)) errors.push_back(ctx + ": field 'id': id " + std::to_string(id) + " is used twice");
            refs.byId[id] = go;
        }
        if (auto comps = entry.find("components"); comps != entry.end()) {
            if (!comps->is_array()) {
                errors.push_back(ctx + ": field 'components': expected an array");
            } else {
                for (size_t k = 0; k < comps->size(); ++k) {
                    const Json& ce = (*comps)[k];
                    std::string cctx = ctx + ": components[" + std::to_string(k) + "]";
                    std::string type;
                    if (!ce.is_object() || !ReadOptional(ce, "type", type, cctx, errors)) {
                        errors.push_back(cctx + ": field 'type': a component needs its class name");
                        continue;
                    }
                    cctx += " " + type;
                    Component* c = nullptr;
                    // The object already has its Transform, so this entry only gives it an id for
                    // references. Position, rotation and scale are read from the object's entry.
                    if (type == "Transform") {
                        c = go->transform();
                    } else {
                        auto made = TypeRegistry::CreateComponent(type);
                        if (!made) {
                            errors.push_back(cctx + ": field 'type': no component class named \"" + type + "\"");
                            continue;
                        }
                        bool enabled = true;
                        ReadOptional(ce, "enabled", enabled, cctx, errors);
                        // Set before the component is attached, so that AddComponent already sees
                        // it enabled or disabled as the file says.
                        made->SetEnabled(enabled);
                        c = go->AddComponent(std::move(made));
                    }
                    int64_t cid = 0;
                    if (ReadId(ce, "id", cid, cctx, errors) && cid != 0) {
                        if (refs.byId.count(cid))
                            errors.push_back(cctx + ": field 'id': id " + std::to_string(cid) + " is used twice");
                        refs.byId[cid] = c;
                    }
                    b.components.emplace_back(&ce, c);
                }
            }
        }
        built.push_back(std::move(b));
    }
    // Parents in file order, so that child order is file order.
    for (Built& b : built) {
        // This pass waits until all objects exist, so a child may stand before its parent in the
        // file.
        if (b.parent == 0) {
            roots.push_back(b.go);
            continue;
        }
        // Looked up in the table and not through Resolve, so an instance id of an outside object
        // is not accepted as a parent. The cast also refuses the id of a component. In both cases
        // the object is kept as a root.
        auto it = refs.byId.find(b.parent);
        GameObject* parent = it == refs.byId.end() ? nullptr : dynamic_cast<GameObject*>(it->second);
        if (!parent) {
            errors.push_back(b.ctx + ": field 'parent': no object with id " + std::to_string(b.parent));
            roots.push_back(b.go);
            continue;
        }
        b.go->transform()->SetParent(parent->transform(), false);
    }
    // Fields that are absent change nothing, so an entry for a prefab keeps the position, rotation
    // and scale of the prefab's root unless it gives its own.
    for (Built& b : built) {
        Transform* t = b.go->transform();
        Vector3 v;
        Quaternion q;
        if (ReadOptional(*b.entry, "position", v, b.ctx, errors)) t->SetLocalPosition(v);
        if (ReadOptional(*b.entry, "rotation", q, b.ctx, errors)) t->SetLocalRotation(q);
        if (ReadOptional(*b.entry, "scale", v, b.ctx, errors)) t->SetLocalScale(v);
    }
    // Fields come last because they may refer to any id of the document. For a prefab entry this
    // covers just the components the entry adds; the prefab's own were read in the nested call,
    // against the prefab's ids.
    for (Built& b : built) {
        for (auto& [ce, c] : b.components) {
            if (c == b.go->transform()) continue;
            std::string cctx = b.ctx + " " + c->TypeName();
            FieldIO io = FieldIO::Reader(*ce, cctx, &refs);
            c->Serialize(io);
            for (auto& e : io.errors()) errors.push_back(e);
            // Unknown fields are logged and not added to the errors, so Check does not return
            // them.
            for (auto& unknown : io.UnknownFields())
                if (!kComponentKeys.count(unknown)) Log::Warning(cctx + ": unknown field '" + unknown + "' ignored");
        }
    }
    return roots;
}

// Makes the id table of the outermost document and reads its instanceIds flag. Nested prefabs take
// over this flag; the key is not looked at in their own documents.
static std::vector<GameObject*> BuildTop(const Json& doc, const std::string& context, Scene* scene,
                                         std::vector<std::string>& errors, BuildState& state) {
    FileRefs refs;
    // Copies refer to outside objects by instance id.
    if (doc.is_object()) {
        if (auto it = doc.find("instanceIds"); it != doc.end()) {
            if (it->is_boolean())
                refs.allowInstanceIds = it->get<bool>();
            else
                errors.push_back(context + ": field 'instanceIds': expected true or false, not " + it->dump());
        }
    }
    return BuildWith(doc, context, scene, errors, refs, state);
}

// Starts with an empty include chain, so the document counts as a scene and each prefab in it gets
// a full object limit.
std::vector<GameObject*> SceneFile::Build(const Json& doc, const std::string& context, Scene* scene,
                                          std::vector<std::string>& errors) {
    BuildState state;
    return BuildTop(doc, context, scene, errors, state);
}

// Runs Awake and OnEnable on the trees, skipping objects that are inactive or not in a loaded
// scene. The objects are listed before any callback runs, and each object's components before its
// own callbacks, because callbacks may destroy or add some; the Refs are checked again before use.
void SceneFile::Activate(const std::vector<GameObject*>& roots) {
    std::vector<Ref<GameObject>> nodes;
    for (GameObject* r : roots)
        r->Visit([&](GameObject* g) {
            nodes.emplace_back(g);
            return true;
        });
    for (auto& n : nodes) {
        GameObject* go = n.get();
        if (!go || !go->activeInHierarchy() || !go->scene() || !go->scene()->isLoaded()) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : go->components()) comps.emplace_back(c.get());
        for (auto& rc : comps) {
            Component* c = rc.get();
            if (!c || c == go->transform()) continue;
            if (!c->_awoken) {
                // Set before the call, so that an activation started from inside Awake does not
                // run it a second time.
                c->_awoken = true;
                Engine::Guarded(c, "Awake", [c] { c->Awake(); });
            }
            // Awake may have destroyed the component or its object, switched either off, or
            // already led to OnEnable, so all of this is checked again.
            if (rc && n && go->activeInHierarchy() && c->enabled() && !c->_enabledCalled) {
                c->_enabledCalled = true;
                RunningLists::MayStart(c);
                Engine::Guarded(c, "OnEnable", [c] { c->OnEnable(); });
            }
        }
    }
}

// Returns null only when the prefab cannot be loaded or gives no root. Other errors are logged and
// the object is returned with what could be read.
GameObject* SceneFile::InstantiatePrefab(const std::string& name, Transform* parent) {
    const Json* doc = nullptr;
    std::string error;
    if (!LoadPrefabJson(name, doc, error)) {
        Log::Error(error);
        return nullptr;
    }
    // This scene is not loaded, and the new tree stays in it until its fields are read. When the
    // function returns, the scene's destructor removes the roots that were not moved out.
    Scene construction("(prefab " + name + ")");
    std::vector<std::string> errors;
    BuildState state;
    // The prefab's own name goes on the chain first, so including itself is refused at the first
    // level, and the whole tree counts against a single object limit.
    state.including.push_back(name);
    auto roots = BuildTop(*doc, PrefabPath(name), &construction, errors, state);
    for (auto& e : errors) Log::Error(e);
    if (roots.empty()) return nullptr;
    GameObject* root = roots.front();
    if (roots.size() > 1) Log::Warning(PrefabPath(name) + ": a prefab has one root; the others are dropped");
    // The root must leave the temporary scene before that is destroyed, and must have its final
    // place before Activate, which checks that the scene is loaded and the object active.
    if (parent)
        root->transform()->SetParent(parent, false);
    else
        SceneManager::MoveGameObjectToScene(root, SceneManager::GetActiveScene());
    SceneFile::Activate({root});
    return root;
}

// Writes a tree in the form Build reads, with instance ids as the file's ids. For a root 5 with a
// child 6, a reference to 6 resolves to the new child when built, because the document's ids are
// tried first, while a reference to an outside object 90 is looked up by instance id.
Json SceneFile::Write(GameObject* root) {
    Json doc = Json::object();
    doc["instanceIds"] = true;
    Json& objects = doc["objects"] = Json::array();
    FileRefs refs;
    root->Visit([&](GameObject* go) {
        Json e = Json::object();
        e["id"] = go->GetInstanceID();
        e["name"] = go->name();
        e["tag"] = go->tag();
        e["layer"] = go->layer();
        e["active"] = go->activeSelf();
        // The written root gets parent 0 even when it has a parent, so Build returns it as a root
        // and does not search for an id outside the document.
        e["parent"] = (go == root || !go->parentObject()) ? 0 : go->parentObject()->GetInstanceID();
        Transform* t = go->transform();
        e["position"] = t->localPosition();
        e["rotation"] = t->localRotation();
        e["scale"] = t->localScale();
        Json comps = Json::array();
        for (auto& c : go->components()) {
            if (c.get() == t) continue;
            Json ce = Json::object();
            ce["type"] = c->TypeName();
            ce["id"] = c->GetInstanceID();
            ce["enabled"] = c->enabled();
            FieldIO io = FieldIO::Writer(ce, &refs);
            c->Serialize(io);
            comps.push_back(std::move(ce));
        }
        e["components"] = std::move(comps);
        objects.push_back(std::move(e));
        return true;
    });
    return doc;
}

// Builds the file into a scratch scene without calling Activate, then asks each component to check
// the data it was given. The objects go away with the scratch scene. A file that cannot be read
// gives that one error and nothing is built.
std::vector<std::string> SceneFile::Check(const std::string& path) {
    std::vector<std::string> errors;
    Json doc;
    std::string error;
    if (!ReadJson(path, doc, error)) return {error};
    Scene scratch("(check)");
    BuildState state;
    // A prefab file is checked as it is instantiated: its own name is on the include chain.
    std::filesystem::path file(path);
    if (file.parent_path().filename() == "prefabs") state.including.push_back(file.stem().string());
    auto roots = BuildTop(doc, path, &scratch, errors, state);
    for (GameObject* root : roots)
        root->Visit([&](GameObject* go) {
            for (auto& c : go->components()) {
                std::vector<std::string> found;
                c->CheckData(found);
                for (auto& f : found) errors.push_back(path + ": object '" + go->name() + "', " + c->TypeName() + ": " + f);
            }
            return true;
        });
    return errors;
}

}  // namespace vb
