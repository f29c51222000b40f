#include "foundation/config/TrajectoryPredictorConfig.h"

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
    io("AllPoints", AllPoints);
    io("ScoutTrajectories", ScoutTrajectories);
    io("HoningTrajectories", HoningTrajectories);
}

void TrajectoryPredictorConfig::ClearPoints() { AllPoints.clear(); }

}  // namespace Pellow
