/*
 * Serializes the predictor's settings along with the points of its last prediction, empties those
 * points on request and checks the numeric settings against their ranges.
 */
#include "foundation/config/TrajectoryPredictorConfig.h"

#include "foundation/config/ConfigRange.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(TrajectoryPredictorConfig);

void TrajectoryPredictorConfig::Serialize(vb::FieldIO& io) {
    io("LaunchAngle", LaunchAngle);
    io("UsePredictor", UsePredictor);
    io("UsePredictorInEditMode", UsePredictorInEditMode);
    io("DrawType", DrawType);
    io("CollidableLayers", CollidableLayers);
    io("DistanceAlongSlideToLand", DistanceAlongSlideToLand);
    // These points are a result and not a setting, yet they go through the same FieldIO; call
    // ClearPoints first to leave old ones out.
    io("AllPoints", AllPoints);
    io("ScoutTrajectories", ScoutTrajectories);
    io("HoningTrajectories", HoningTrajectories);
}

void TrajectoryPredictorConfig::ClearPoints() { AllPoints.clear(); }

void TrajectoryPredictorConfig::CheckData(std::vector<std::string>& problems) const {
    ConfigRange r(problems);
    r.WithinInt("LaunchAngle", LaunchAngle, -90, 90, "degrees");
    r.WithinInt("DistanceAlongSlideToLand", DistanceAlongSlideToLand, 0, 1000, "points along a slide");
    // The lower limit is 1 here but 0 for the refining trajectories, which may be left out.
    r.WithinInt("ScoutTrajectories", ScoutTrajectories, 1, 1000, "coarse trajectories of the search");
    r.WithinInt("HoningTrajectories", HoningTrajectories, 0, 1000, "refining trajectories of the search");
}

}  // namespace Pellow
