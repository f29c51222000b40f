#pragma once
#include "engine/math/Vector3.h"

namespace Pellow {

// What the launch path predictor needs of a slide beyond what a riding figure asks of it: where its
// spline ends and where a figure would land on it. Implemented by the level's slides beside ISlideRide.
class ISlidePathPreview {
public:
    virtual ~ISlidePathPreview() = default;
    // The spline's position at its last control point (where the figure is fired off).
    virtual vb::Vector3 SplineEndPosition() const = 0;
    // The spline's position at `percent` (0..1) of its whole length.
    virtual vb::Vector3 SplinePositionAtPercent(float percent) const = 0;
    virtual float SplineLength() const = 0;
};

}  // namespace Pellow
