#pragma once
#include <string>

#include "engine/math/Color.h"

namespace Brightloop {

// The kit's coloured log lines ("<color=...>text</color>").
class BLDebug {
public:
    static void Log(const std::string& message, const std::string& colorName);
    static void Log(const std::string& message, const vb::Color& color);
    static void AssertionLog(bool ok, const std::string& message);
    // "RRGGBB" of a colour.
    static std::string Hex(const vb::Color& color);
};

}  // namespace Brightloop
