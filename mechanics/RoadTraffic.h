#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace vb {
class GameObject;
}

namespace Pellow {

// Drives its cars along a straight lane through the traffic object, front to back, in endless loops,
// each car setting off a little later than the one before.
class RoadTraffic : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Start() override { StartTraffic(); }

    // Starts every car's loop.
    void StartTraffic();
    // The two ends of the lane at the given height.
    vb::Vector3 LaneStart(float height) const;
    vb::Vector3 LaneEnd(float height) const;
    // Each car's start delay, in list order.
    const std::vector<float>& StartDelays() const { return _startDelays; }

private:
    std::vector<vb::Ref<vb::GameObject>> _cars;
    float _laneLength = 0;
    float _timeBetweenCars = 0;
    float _timeToReachEnd = 0;
    std::vector<float> _startDelays;
};

}  // namespace Pellow
