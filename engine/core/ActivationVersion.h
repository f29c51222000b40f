#pragma once
#include <cstdint>

namespace vb {

// Grows whenever any object becomes active or inactive in the hierarchy: caches of what is active
// (the interface's list of rectangles to place) watch it.
class ActivationVersion {
public:
    static uint64_t current() { return s_version; }
    // An object's activeInHierarchy changed (GameObject calls it).
    static void Bump() { ++s_version; }

private:
    static uint64_t s_version;
};

}  // namespace vb
