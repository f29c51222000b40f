#pragma once
#include <optional>

#include "engine/math/Vector3.h"

namespace Pellow {

// What the rig asks of a slide it rides; the level's slides implement it.
class ISlideRide {
public:
    virtual ~ISlideRide() = default;
    virtual vb::Vector3 GetFireVelocity(const vb::Vector3& firePosition) const = 0;
    // The horizontal travel axis after the slide's end, for a figure leaving from `firePosition`.
    virtual vb::Vector3 GetNewAxis(const std::optional<vb::Vector3>& firePosition) const = 0;
    // A point projected onto the slide's spline, as a fraction 0..1.
    virtual float ProjectFraction(const vb::Vector3& point) const = 0;
    virtual bool ModifyPlayerVelocityToReachNextTarget() const = 0;
    virtual void ToggleSlideCollision(bool on) = 0;
    // Signed angle (degrees) between the slide's direction here and 5 units ahead.
    virtual float GetTurnAmountOnSlide(const vb::Vector3& forward, const vb::Vector3& position) const = 0;
    virtual vb::Vector3 GetForwardPositionFromOffset(const vb::Vector3& forward, const vb::Vector3& position,
                                                     float offset) const = 0;
};

// A slide's trigger: found on the object of the trigger's body when the pelvis enters it.
class ISlideTrigger {
public:
    virtual ~ISlideTrigger() = default;
    virtual ISlideRide* Slide() const = 0;
};

// A coin the pelvis can pick up.
class ICoinPickup {
public:
    virtual ~ICoinPickup() = default;
    virtual bool HasBeenHit() const = 0;
    virtual void Hit() = 0;
};

}  // namespace Pellow
