#pragma once
#include "engine/math/Vector3.h"

namespace Pellow {

// Projections of a vector onto the coordinate planes.
class Vector3Extensions {
public:
    static vb::Vector3 FlatXY(vb::Vector3 v) { return {v.x, v.y, 0}; }
    // The horizontal projection.
    static vb::Vector3 FlatXZ(vb::Vector3 v) { return {v.x, 0, v.z}; }
    static vb::Vector3 FlatYZ(vb::Vector3 v) { return {0, v.y, v.z}; }
};

}  // namespace Pellow
