/*
 * Keeps a JSON object on disk and nowhere else: each lookup or change reads and parses the whole
 * file again. A change goes through GetRoot, edits the returned copy and hands it to SaveCache,
 * which replaces the file in one rename. Content that cannot be used goes through SetAside, so
 * callers of GetRoot get an object in either case.
 */
#include "kit/remoteconfig/Cache.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"

namespace Brightloop {

std::string Cache::CachePath() { return vb::Application::persistentDataPath() + "/remoteConfig.json"; }

vb::Json Cache::InitialContent() {
    vb::Json root = vb::Json::object();
    root[""] = vb::Json::object();
    return root;
}

void Cache::CheckInitialization() {
    std::error_code ec;
    if (!std::filesystem::exists(CachePath(), ec)) SaveCache(InitialContent());
}

vb::Json Cache::GetRoot() {
    CheckInitialization();
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(CachePath(), ec);
    // The size is checked before reading, so an oversized file is never loaded; the limit is
    // 8,388,608 bytes. If the size cannot be read, the reader below reports the reason.
    if (!ec && size > kMaxBytes) return SetAside("it is larger than " + std::to_string(kMaxBytes) + " bytes");
    std::string text, error;
    vb::Json root;
    // The one reader, with its nesting limit: a cache nested thousands deep is refused, not recursed.
    if (vb::JsonFile::ReadText(CachePath(), text, error) && vb::JsonFile::Parse(text, root, error) && root.is_object())
        return root;
    // An empty error means that the text was read and parsed but gave something else, such as an
    // array.
    return SetAside(error.empty() ? "it is not a JSON object" : error);
}

vb::Json Cache::SetAside(const std::string& why) {
    std::error_code ec;
    // An earlier file under the same name is replaced, so one rejected cache is kept at most.
    std::filesystem::rename(CachePath(), CorruptPath(), ec);
    vb::Log::Warning("[RemoteConfig] The cache " + CachePath() + " cannot be used (" + why + "): set aside as " +
                     CorruptPath() + " and started again" + (ec ? " (" + ec.message() + ")" : std::string()));
    vb::Json root = InitialContent();
    SaveCache(root);
    return root;
}

bool Cache::SaveCache(const vb::Json& node) {
    // A temporary file of this process's own, so that two processes sharing the folder never rename
    // each other's half-written file.
    std::string path = CachePath(), tmp = path + ".tmp." + std::to_string(::getpid());
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << node.dump();
        // Flushing first brings buffered write errors, such as a full disk, into the stream state
        // tested next.
        out.flush();
        if (!out) {
            vb::Log::Warning("[RemoteConfig] Cannot write " + tmp);
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        vb::Log::Warning("[RemoteConfig] Cannot replace " + path + ": " + ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

bool Cache::IsVariableCached(const std::string& key) { return GetRoot().contains(key); }

void Cache::AddNode(const vb::Json& node, const std::string& key) {
    // A null node leaves an existing entry as it was; it does not delete it.
    if (node.is_null()) return;
    vb::Json root = GetRoot();
    root[key] = node;
    SaveCache(root);
}

void Cache::RemoveNode(const std::string& key) {
    vb::Json root = GetRoot();
    root.erase(key);
    SaveCache(root);
}

}  // namespace Brightloop
