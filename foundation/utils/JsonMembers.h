#pragma once
#include <cctype>
#include <string>
#include <string_view>

#include "engine/core/JsonFile.h"

namespace Pellow {

// Backend replies are read with their member names matched without case, as the backend's own
// serialiser writes and reads them.
inline bool SameKeyIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The first member whose name matches without case, or null.
inline const vb::Json* MemberIgnoringCase(const vb::Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (SameKeyIgnoringCase(it.key(), key)) return &it.value();
    return nullptr;
}

}  // namespace Pellow
