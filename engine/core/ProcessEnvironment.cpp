/*
 * Records the names SetDefault adds to the environment, so that ForChildren can copy `environ`
 * without them.
 */
#include "engine/core/ProcessEnvironment.h"

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace vb::ProcessEnvironment {

namespace {
// Built on first call, so static initialisers elsewhere can use it in whatever order they run.
std::vector<std::string>& Added() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

bool SetDefault(const char* name, const char* value) {
    // A variable present but empty also counts as set.
    if (std::getenv(name) || setenv(name, value, 0) != 0) return false;
    Added().emplace_back(name);
    return true;
}

std::vector<std::string> ForChildren() {
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e) {
        const char* equals = std::strchr(*e, '=');
        const size_t length = equals ? static_cast<size_t>(equals - *e) : std::strlen(*e);
        bool added = false;
        // Lengths must match too: an added "AB" drops "AB=1" but keeps "ABC=1".
        for (const std::string& name : Added())
            if (name.size() == length && std::strncmp(*e, name.c_str(), length) == 0) added = true;
        if (!added) out.emplace_back(*e);
    }
    return out;
}

}  // namespace vb::ProcessEnvironment
