#pragma once
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace vb {
class Component;
}

namespace Pellow {

// Ballistic arcs and the aim assist shared by every object that redirects the figure: the launch
// direction, between straight up and level towards the target, whose arc comes down nearest the target.
// Arcs follow the world gravity's vertical component at the time of the call.
class TrajectoryPredictor {
public:
    // Sample spacing of every simulated arc, in seconds.
    static constexpr float cTimeBetweenPoints = 0.02f;
    // Simulated horizon: sampling stops once the accumulated time reaches it.
    static constexpr float cTrajectoryMaxTimeComputed = 10.0f;
    // Distance reported for an arc that never comes down at the target's height.
    static constexpr float cMissDistance = 9999.0f;

    // Ballistic points for t = 0, step, 2 step, ... while t is below maxTime (t accumulated in single
    // precision, as the arcs are everywhere else).
    static std::vector<vb::Vector3> GetTrajectoryFromVelocity(const vb::Vector3& start, const vb::Vector3& velocity,
                                                              float maxTime, float timeStep);

    // One trial arc launched along direction × force: (horizontal distance to the target, landing point)
    // at the first descending sample whose bottom (less the figure's radius when asked) is below the
    // target's height, or (cMissDistance, last sample) when none comes within the horizon.
    // debugMode draws the arc (lineSize is the intended width; engine lines are one pixel) and the distance.
    static std::pair<float, vb::Vector3> CalculateSingleAngleForTarget(const vb::Vector3& direction,
                                                                       const vb::Vector3& start, float force,
                                                                       const vb::Vector3& target,
                                                                       const vb::Color& trajectoryColor,
                                                                       float lineSize, bool useColliderRadius,
                                                                       bool debugMode);

    // Unit launch direction for a launch at `force` from start towards target: a few scout arcs from
    // straight up towards level, then a bracket around the best one honed by halving. Straight up when
    // nothing comes down at the target's height. When `hoop` is given, the level target on its object
    // has its aim transform moved to the perfect dunk point for this approach.
    static vb::Vector3 CalculateAngleForTarget(const vb::Vector3& start, float force, const vb::Vector3& target,
                                               bool useRadius, bool debugMode, const vb::Component* hoop = nullptr);

    // The perfect dunk point: hoop centre moved along the level approach direction by the configured
    // offset's z and raised by its y.
    static vb::Vector3 CalculateOptimumDunkPosition(const vb::Vector3& hoopCenter, const vb::Vector3& approachDirection);

private:
    static vb::Vector3 SearchDirection(const vb::Vector3& horizontal, float s);
};

}  // namespace Pellow
