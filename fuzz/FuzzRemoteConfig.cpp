// Remote configuration: any bytes as the backend's reply, or as the cache file a later start reads,
// are joined or refused with a reason, never crashing; a refused reply leaves the cache file as it
// was, and whatever cache a start finds, the cache it leaves parses as an object again. The first
// byte picks the reply (even) or the cache file (odd).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/JsonFile.h"
#include "engine/storage/StoredSettings.h"
#include "fuzz/FuzzSupport.h"
#include "kit/remoteconfig/BLOVRemoteConfig.h"
#include "kit/remoteconfig/Cache.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A cache with a configuration and a running test, as a device holds after a few starts.
const char* kGoodCache =
    R"({"":{},"cfg":{"type":"CONFIG","name":"cfg","params":{"speed":2}},)"
    R"("t":{"type":"ABTEST","name":"t","id":"a1","maturationTime":"30","startTs":"03/07/2024 14:05:09","params":{"color":"blue"}}})";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    VelbrookFuzz::QuietLog();
    vb::StoredSettings::UseInMemory();
    vb::Application::Options options;
    options.saveDir = VelbrookFuzz::ScratchDir() + "/save";
    vb::Application::Configure(options);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    bool asCache = data[0] & 1;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string path = Brightloop::Cache::CachePath();
    if (asCache)
        VelbrookFuzz::WriteScratch("save/remoteConfig.json", data + 1, size - 1);
    else
        VelbrookFuzz::WriteScratch("save/remoteConfig.json", reinterpret_cast<const uint8_t*>(kGoodCache),
                                   std::char_traits<char>::length(kGoodCache));
    const std::string before = ReadAll(path);
    Brightloop::BLOVRemoteConfig client;
    bool joined = false;
    try {
        client.GetCache();
        client.GetResponse(asCache ? std::string("[]") : bytes);
        client.MergeCacheWithResponse();
        client.UpdateRemoteConfigValues();
        joined = true;
        Brightloop::Cache::SaveCache(client.CurrentCache());
    } catch (const std::exception&) {
        // Refused: the reply's processing stops here, as the client's failure path does.
    }
    if (!asCache && !joined && ReadAll(path) != before) __builtin_trap();  // a refused reply never touches the cache
    if (!client.CurrentCache().is_object()) __builtin_trap();
    // Whatever the start found or joined, the file it leaves reads back as an object.
    vb::Json again;
    std::string error;
    if (!vb::JsonFile::Parse(ReadAll(path), again, error) || !again.is_object()) __builtin_trap();
    return 0;
}
