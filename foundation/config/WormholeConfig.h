#pragma once
#include <string>
#include <vector>
#include "engine/core/DataAsset.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace Pellow {

// Tuning of the wormhole at a map's end: the pull on the figure, its spin and the timings.
class WormholeConfig : public vb::DataAsset {
public:
    float EntranceForceDuration = 3.0f;
    vb::Vector3 EntranceForce;
    vb::ForceMode EntranceForceMode = vb::ForceMode::Acceleration;
    vb::Vector3 WormholeTorque;
    float RotateForceMax = 22.0f;
    float AngularXDrivePositionDamper = 50.0f;
    float TimeBeforeShowZoneComplete = 2.0f;
    float TimeBeforeLoadingNextMap = 5.0f;

    void Serialize(vb::FieldIO& io) override;
    // Values outside the ranges play can work with.
    void CheckData(std::vector<std::string>& problems) const override;
};

}  // namespace Pellow
