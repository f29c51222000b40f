/*
 * Wraps messages in colour tags and hands them to the engine log; failed assertions go out
 * untagged, as errors.
 */
#include "kit/core/tools/BLDebug.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace Brightloop {

std::string BLDebug::Hex(const vb::Color& color) {
    // Clamping keeps each channel to two digits: 0.5 gives 127.5, rounded to 128 and printed as
    // 80, while 1.2 gives FF. Alpha is left out.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Six digits and the terminating zero take 7 of the 8 bytes.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return buf;
}

void BLDebug::Log(const std::string& message, const std::string& colorName) {
    vb::Log::Info("<color=" + colorName + ">" + message + "</color>");
}

void BLDebug::Log(const std::string& message, const vb::Color& color) {
    vb::Log::Info("<color=#" + Hex(color) + ">" + message + "</color>");
}

void BLDebug::AssertionLog(bool ok, const std::string& message) {
    if (ok)
        vb::Log::Info("<color=green>" + message + " : OK!</color>\n");
    else
        vb::Log::Error(message + " : NOK!");
}

}  // namespace Brightloop
