#pragma once
#include "engine/core/Ref.h"
#include "mechanics/LandingSpot.h"

namespace Pellow {

// How one predicted launch went through the level.
struct TrajectoryInfo {
    // Trampolines, portals, cannons and slides met on the way.
    int Jumps = 0;
    int Portals = 0;
    int Canons = 0;
    int Slides = 0;
    // Horizontal distance from the first target's aim point where the path arrived there.
    float DistanceFromPerfect = 999.0f;
    // DistanceFromPerfect has been measured.
    bool HitFirstTarget = false;
    int TrajectoriesCount = 0;
    // The landing spot that ended the path, if any.
    vb::Ref<::Pellow::LandingSpot> LandingSpot;
};

}  // namespace Pellow
