// Scene and prefab files: any bytes read as a scene file (whose objects may instantiate the shipped
// prefabs) are built and checked without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    VelbrookFuzz::QuietLog();
    vb::Application::Options options;
    const char* data = std::getenv("VB_FUZZ_DATA_DIR");
    options.dataDir = data ? data : VB_SOURCE_DATA_DIR;
    options.saveDir = VelbrookFuzz::ScratchDir() + "/save";
    vb::Application::Configure(options);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string scene = VelbrookFuzz::WriteScratch("Fuzzed.json", data, size);
    vb::SceneFile::Check(scene);
    return 0;
}
