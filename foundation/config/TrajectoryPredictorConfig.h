#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/math/Vector3.h"
#include "gameflow/DrawType.h"

namespace Pellow {

// Settings of the trajectory predictor, and the points of its last prediction.
class TrajectoryPredictorConfig : public vb::DataAsset {
public:
    int LaunchAngle = 2;
    bool UsePredictor = false;
    bool UsePredictorInEditMode = false;
    ::Pellow::DrawType DrawType = ::Pellow::DrawType::Line;
    int32_t CollidableLayers = 0;
    int DistanceAlongSlideToLand = 5;
    std::vector<vb::Vector3> AllPoints;
    int ScoutTrajectories = 5;
    int HoningTrajectories = 10;

    // Forgets the last prediction's points.
    void ClearPoints();

    void Serialize(vb::FieldIO& io) override;
    // Values outside the ranges play can work with.
    void CheckData(std::vector<std::string>& problems) const override;
};

}  // namespace Pellow
