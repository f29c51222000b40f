/*
 * Keeps one JSON document per name in the persistent data folder and converts it to and from a
 * record. Nothing is cached between calls: each read opens the file again, and each change writes
 * the whole document. The node methods read the document, change one top-level key and write
 * everything back, so the other keys survive.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"

namespace Brightloop {

// A JSON file of the kit's in the save folder (<name>.json) holding a record of type T.
template <class T> class CacheFile {
public:
    explicit CacheFile(std::string name) : _name(std::move(name)) {}

    std::string Path() const { return vb::Application::persistentDataPath() + "/" + _name + ".json"; }

    // Nothing comes back both when the file cannot be read or parsed and when its JSON does not
    // convert to T; only the first case is logged here.
    std::optional<T> Read() const {
        vb::Json j;
        if (!ReadJson(j)) {
            vb::Log::Warning(Path() + " doesn't exist !");
            return std::nullopt;
        }
        T value{};
        if (!vb::RecordFromJson(j, value)) return std::nullopt;
        return value;
    }
    void Create() const {
        if (std::filesystem::exists(Path())) {
            vb::Log::Warning(Path() + " already exist !");
            return;
        }
        vb::Json j = vb::Json::object();
        j[""] = vb::Json::object();
        WriteJson(j);
    }
    void Write(const T& data) const { WriteJson(vb::RecordToJson(data)); }
    void AddNode(const vb::Json& node, const std::string& key) const {
        vb::Json j;
        // A missing, malformed or non-object document is replaced by a new object; in a good one,
        // an existing key is overwritten.
        if (!ReadJson(j) || !j.is_object()) j = vb::Json::object();
        j[key] = node;
        WriteJson(j);
    }
    void RemoveNode(const std::string& key) const {
        vb::Json j;
        if (!ReadJson(j) || !j.is_object()) return;
        j.erase(key);
        WriteJson(j);
    }

private:
    bool ReadJson(vb::Json& out) const {
        std::ifstream in(Path());
        if (!in) return false;
        std::stringstream text;
        text << in.rdbuf();
        // The last argument turns parse exceptions off, so bad text gives a discarded value, which
        // the next line reports as failure.
        out = vb::Json::parse(text.str(), nullptr, false);
        return !out.is_discarded();
    }
    // Written beside the file, then renamed over it: a crash never leaves half a file.
    void WriteJson(const vb::Json& j) const {
        std::string tmp = Path() + ".tmp";
        {
            // The inner block closes the stream, and so flushes it, before the rename.
            std::ofstream out(tmp, std::ios::trunc);
            out << j.dump(2);
        }
        std::error_code ec;
        std::filesystem::rename(tmp, Path(), ec);
        if (ec) vb::Log::Warning("Cannot write " + Path() + ": " + ec.message());
    }

    std::string _name;
};

}  // namespace Brightloop
