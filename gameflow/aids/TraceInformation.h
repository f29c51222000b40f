/*
 * Plain data for one jump: how it was launched, how it turned, where it dunked or hit, and the
 * pelvis path.
 */
#pragma once
#include <vector>

#include "character/LevelRules.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Pellow {

// The record of one traced jump.
struct TraceInformation {
    int DegreeOfJump = 0;
    int NumberOfFlips = 0;
    vb::Color LineColor;
    bool HasDunked = false;
    vb::Vector3 DunkPosition;
    ::Pellow::FlipDirection FlipDirection = ::Pellow::FlipDirection::Forwards;
    ::Pellow::FacingDirection FacingDirection = ::Pellow::FacingDirection::Forwards;
    // Nothing here keeps the two pelvis lists equally long; compare their sizes before pairing
    // them by index.
    std::vector<vb::Vector3> PelvisPositions;
    std::vector<vb::Quaternion> PelvisRotations;
    vb::Vector3 PointOfImpact;
};

}  // namespace Pellow
