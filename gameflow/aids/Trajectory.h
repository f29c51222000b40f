#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace Pellow {

// One arc of a predicted launch: ballistic from StartPoint with Velocity (a straight segment first when
// TrajectoryPoints already holds its start point and Velocity is zero).
struct Trajectory {
    vb::Vector3 StartPoint;
    vb::Vector3 Velocity;
    std::vector<vb::Vector3> TrajectoryPoints;
    // The arc has ended (hit something that stops or redirects it).
    bool Broken = false;
};

}  // namespace Pellow
