// Input scripts: any text parses or is refused with its line, and a parsed script feeds the input
// queue without crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    VelbrookFuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vb::InputScript script;
    std::string error;
    if (!script.Parse(std::string(reinterpret_cast<const char*>(data), size), error)) {
        if (error.find("line ") == std::string::npos) __builtin_trap();
        return 0;
    }
    for (int64_t frame = 0; frame < 4; ++frame) {
        script.Feed(frame, static_cast<double>(frame) / 60.0);
        vb::Input::BeginFrame();
    }
    script.Feed(INT64_MAX, 1e300);
    vb::Input::BeginFrame();
    if (!script.finished()) __builtin_trap();
    vb::Input::Reset();
    return 0;
}
