#pragma once
#include <string>
#include <vector>
#include "engine/core/DataAsset.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace Pellow {

// Tuning of the cannon: aim pauses, turn speeds and easing, where the figure sits.
class CannonConfig : public vb::DataAsset {
public:
    float CannonRotationDelay = 1.0f;
    float BaseRotateSpeed = 0.5f;
    float BarrelRotateSpeed = 0.5f;
    vb::Vector3 PlayerOffsetFromPivot;
    vb::Ease BarrelTweenEaseType = vb::Ease::Unset;
    vb::Ease BaseTweenEaseType = vb::Ease::Unset;
    bool RotateBarrelAndBaseAtSameTime = false;
    bool CanEnterCannonWhileTucked = false;

    void Serialize(vb::FieldIO& io) override;
    // Values outside the ranges play can work with.
    void CheckData(std::vector<std::string>& problems) const override;
};

}  // namespace Pellow
