#pragma once
#include <string>

#include "engine/core/FieldIO.h"

namespace Pellow {

class SharedUtils {
public:
    static std::string GenerateDefaultDisplayName(const std::string&) { return "Player"; }
    // Two-space indented JSON with enumerations as names.
    template <vb::SerializableRecord T> static std::string ConvertToJson(const T& record) {
        return vb::RecordToText(record);
    }
    // The backend's logging; silent in the client.
    static void LogInfo(const std::string&) {}
    static void LogError(const std::string&) {}
};

}  // namespace Pellow
