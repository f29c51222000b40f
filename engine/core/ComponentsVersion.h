#pragma once
#include <cstdint>

namespace vb {

// Grows whenever a component is added to or removed from any object: caches of which components
// objects have (the physics world's note of the objects where no component answers contacts) watch it.
class ComponentsVersion {
public:
    static uint64_t current() { return s_version; }
    // A component was added or removed (the engine calls it).
    static void Bump() { ++s_version; }

private:
    static uint64_t s_version;
};

}  // namespace vb
