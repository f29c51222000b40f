#include "kit/remoteconfig/Cache.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Brightloop {

namespace {

bool ReadText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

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
    std::string text;
    vb::Json root;
    if (ReadText(CachePath(), text)) root = vb::Json::parse(text, nullptr, false);
    if (!root.is_discarded() && root.is_object()) return root;
    std::error_code ec;
    std::filesystem::rename(CachePath(), CorruptPath(), ec);
    vb::Log::Warning("[RemoteConfig] The cache " + CachePath() + " is not a JSON object: set aside as " +
                     CorruptPath() + " and started again" + (ec ? " (" + ec.message() + ")" : std::string()));
    root = InitialContent();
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
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << node.dump();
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
