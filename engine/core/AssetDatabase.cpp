/*
 * Indexes the JSON files under the config folder once, then turns a file into an asset the first
 * time it is asked for. Lookups first call Index, which parses every file but creates no asset;
 * LoadEntry then creates the object by class name, reads its fields and keeps it in its entry.
 * Problems are stored with the entry or the index, so the checks can report them later. The
 * database owns the assets: a returned pointer lasts until Clear, SetDataRoot or an Add under the
 * same name.
 */
#include "engine/core/AssetDatabase.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/FieldIO.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace fs = std::filesystem;

namespace vb {

namespace {
struct Entry {
    std::string name, path, type;
    Json fields;
    std::unique_ptr<DataAsset> asset;
    // Set at the first load attempt whatever its outcome, so a failed asset is neither retried nor
    // logged again until the index is cleared.
    bool tried = false;
    std::vector<std::string> problems;
};

struct Database {
    std::string root = VB_SOURCE_DATA_DIR;
    bool indexed = false;
    std::map<std::string, Entry> entries;  // by name
    // Problems that belong to no entry: a missing or unreadable folder, and files whose name is
    // already taken.
    std::vector<std::string> indexProblems;
};

Database& Db() {
    static Database db;
    return db;
}

void Index() {
    Database& db = Db();
    if (db.indexed) return;
    // Set before the scan, so a missing folder is reported once and not looked for again at every
    // lookup.
    db.indexed = true;
    fs::path dir = fs::path(db.root) / "config";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        db.indexProblems.push_back(dir.string() + ": no configuration folder");
        return;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) db.indexProblems.push_back(dir.string() + ": cannot be read (" + ec.message() + ")");
    // Directory iteration has no fixed order. Sorting decides which of two files with the same
    // name wins: of config/a/X.json and config/b/X.json the first is kept and the second reported.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        Entry e;
        e.name = file.stem().string();
        e.path = file.string();
        std::string error;
        if (!JsonFile::Read(e.path, e.fields, error)) {
            e.problems.push_back(error);
            // A file that cannot be read still gets an entry, so its name stays known and
            // LoadEntry can log the reason when the asset is asked for.
            e.fields = Json::object();
        } else if (!e.fields.is_object()) {
            e.problems.push_back(e.path + ": expected an object of fields, not " + std::string(e.fields.type_name()));
            e.fields = Json::object();
        } else if (auto t = e.fields.find("$type"); t != e.fields.end()) {
            if (t->is_string()) {
                e.type = t->get<std::string>();
            } else {
                e.problems.push_back(e.path + ": field '$type': expected a class name");
            }
        } else {
            e.type = e.name;
        }
        if (db.entries.count(e.name)) {
            db.indexProblems.push_back(e.path + ": a second asset named \"" + e.name + "\" (" + db.entries[e.name].path +
                                       ")");
            continue;
        }
        db.entries.emplace(e.name, std::move(e));
    }
}

}  // namespace

// The friend that AssetDatabase names, passing its private SetPath on to the free function
// LoadEntry. It stands outside the unnamed namespace because the friend declaration means
// vb::AssetLoader, and a struct in there would be a different type.
struct AssetLoader {
    static void SetPath(DataAsset* asset, const std::string& path) { AssetDatabase::SetPath(asset, path); }
};

namespace {
// Returns the asset, or null if it failed now or before. While an asset's own fields are being
// read the first test already finds it, so a cycle from A to B and back gets the partly read A
// instead of recursing without end.
DataAsset* LoadEntry(Entry& e) {
    if (e.asset || e.tried) return e.asset.get();
    e.tried = true;
    if (!e.problems.empty()) {
        for (auto& p : e.problems) Log::Error(p);
        return nullptr;
    }
    std::unique_ptr<DataAsset> asset = TypeRegistry::CreateAsset(e.type);
    if (!asset) {
        e.problems.push_back(e.path + ": unknown asset class \"" + e.type + "\"");
        Log::Error(e.problems.back());
        return nullptr;
    }
    asset->SetName(e.name);
    AssetLoader::SetPath(asset.get(), e.path);
    // Published before its fields are read so that assets referring to each other resolve.
    e.asset = std::move(asset);
    DataAsset* a = e.asset.get();
    FieldIO io = FieldIO::Reader(e.fields, e.path);
    a->Serialize(io);
    for (const std::string& unknown : io.UnknownFields()) {
        if (unknown == "$type") continue;
        Log::Warning(e.path + ": unknown field '" + unknown + "' ignored");
    }
    // One field error rejects the whole asset, while unknown fields only bring a warning. OnLoaded
    // therefore runs only on assets whose fields were all read without error.
    if (!io.ok()) {
        for (auto& err : io.errors()) {
            e.problems.push_back(err);
            Log::Error(err);
        }
        e.asset.reset();
        return nullptr;
    }
    a->OnLoaded();
    return a;
}
}  // namespace

void AssetDatabase::SetDataRoot(const std::string& dataDir) {
    Clear();
    Db().root = dataDir;
}

const std::string& AssetDatabase::dataRoot() { return Db().root; }

DataAsset* AssetDatabase::LoadByName(const std::string& name) {
    Index();
    auto it = Db().entries.find(name);
    if (it == Db().entries.end()) return nullptr;
    return LoadEntry(it->second);
}

std::vector<DataAsset*> AssetDatabase::LoadAllAssets() {
    Index();
    std::vector<Entry*> ordered;
    for (auto& [n, e] : Db().entries) ordered.push_back(&e);
    // The map is in name order, but "first of a type" goes by path. The entry pointers stay valid
    // while assets load, because std::map does not move its elements on insertion.
    std::sort(ordered.begin(), ordered.end(), [](Entry* a, Entry* b) { return a->path < b->path; });
    std::vector<DataAsset*> out;
    for (Entry* e : ordered)
        if (DataAsset* a = LoadEntry(*e)) out.push_back(a);
    return out;
}

DataAsset* AssetDatabase::Add(std::unique_ptr<DataAsset> asset, const std::string& name) {
    // Must come before the insertion: if the folder were indexed afterwards, the name would be
    // taken and the file reported as a second asset instead of being replaced.
    Index();
    asset->SetName(name);
    Entry e;
    e.name = name;
    // Code-made assets sort before files so that they count as the first of their type.
    e.path = "";
    e.type = asset->TypeName();
    e.tried = true;
    e.asset = std::move(asset);
    DataAsset* a = e.asset.get();
    Db().entries[name] = std::move(e);
    return a;
}

std::vector<std::string> AssetDatabase::CheckAll() {
    Index();
    std::vector<std::string> problems = Db().indexProblems;
    LoadAllAssets();
    for (auto& [n, e] : Db().entries) {
        problems.insert(problems.end(), e.problems.begin(), e.problems.end());
        // CheckData needs a loaded asset, which is why LoadAllAssets runs before this loop. Assets
        // made in code have an empty path and are skipped.
        if (!e.asset || e.path.empty()) continue;
        std::vector<std::string> found;
        e.asset->CheckData(found);
        for (auto& f : found) problems.push_back(e.path + ": " + f);
    }
    return problems;
}

std::vector<std::string> AssetDatabase::LoadProblems() {
    Index();
    std::vector<std::string> problems = Db().indexProblems;
    // A file that could not be parsed is thus left out until something has tried to load it.
    for (auto& [n, e] : Db().entries)
        if (e.tried) problems.insert(problems.end(), e.problems.begin(), e.problems.end());
    return problems;
}

std::string AssetDatabase::PathOf(const std::string& name) {
    Index();
    auto it = Db().entries.find(name);
    // An asset made in code also gives an empty path, so an empty result does not prove that the
    // name is unknown.
    return it == Db().entries.end() ? std::string() : it->second.path;
}

std::vector<std::string> AssetDatabase::Names() {
    Index();
    std::vector<std::string> names;
    for (auto& [n, e] : Db().entries) names.push_back(n);
    return names;
}

void AssetDatabase::Clear() {
    Db().entries.clear();
    Db().indexProblems.clear();
    Db().indexed = false;
}

}  // namespace vb
