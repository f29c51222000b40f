#pragma once
#include <string>
#include <vector>
#include "engine/core/DataAsset.h"

namespace Pellow {

// Tuning of the basketball hoop: backboard smash, rim bend and spring-back.
class HoopConfig : public vb::DataAsset {
public:
    float BackboardSmashForce = 10.0f;
    float BackboardSmashAngularForce = 10.0f;
    float HoldOnTime = 2.0f;
    float TimeToReachMaxBend = 0.2f;
    float MaxAngleToBendTo = 15.0f;
    float MaxAngleToBendToFever = 30.0f;
    float TimeToReachMaxBendFever = 0.2f;
    float TimeBeforeSmashing = 0.2f;
    float HoopSpringAmount = 10.0f;
    float HoopSpringElasticity = 1.0f;
    float HoopSpringDuration = 0.2f;
    int HoopSpringVibrato = 5;
    bool MakeHoopFallOff = false;
    bool DoSlowMoOnShatter = false;

    void Serialize(vb::FieldIO& io) override;
    // Values outside the ranges play can work with.
    void CheckData(std::vector<std::string>& problems) const override;
};

}  // namespace Pellow
