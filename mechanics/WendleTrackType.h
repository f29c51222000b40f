/*
 * Gives the four kinds of track fixed numbers and text names, with a check for numbers outside
 * that set.
 */
#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// Which track a track generator lays along its path.
enum class WendleTrackType { Railtrack = 0, Rollercoaster = 1, SplineOnly = 2, SurfaceColliderOnly = 3 };
VB_ENUM_NAMES(WendleTrackType, {WendleTrackType::Railtrack, "Railtrack"},
              {WendleTrackType::Rollercoaster, "Rollercoaster"}, {WendleTrackType::SplineOnly, "SplineOnly"},
              {WendleTrackType::SurfaceColliderOnly, "SurfaceColliderOnly"})

inline bool IsKnownTrackType(WendleTrackType type) {
    // The bounds are the first and last enumerators, so a new kind numbered 4 is rejected until
    // the 3 is raised.
    return static_cast<int>(type) >= 0 && static_cast<int>(type) <= 3;
}

}  // namespace Pellow
