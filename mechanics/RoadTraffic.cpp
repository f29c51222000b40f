/*
 * Sends a set of cars along a straight lane in an endless loop. StartTraffic places each car at
 * the lane's start and gives it a repeating tween to the end, with a delay that grows with its
 * place in the list.
 */
#include "mechanics/RoadTraffic.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"

namespace Pellow {

VB_COMPONENT(RoadTraffic);

void RoadTraffic::Serialize(vb::FieldIO& io) {
    io("_cars", _cars);
    io("_laneLength", _laneLength);
    io("_timeBetweenCars", _timeBetweenCars);
    io("_timeToReachEnd", _timeToReachEnd);
}

void RoadTraffic::CheckData(std::vector<std::string>& problems) const {
    for (size_t i = 0; i < _cars.size(); ++i)
        if (!_cars[i]) problems.push_back("field '_cars': entry " + std::to_string(i) + " is not an object");
}

// The lane reaches _laneLength to either side of this object, so a value of 50 makes a drive of
// 100 units.
vb::Vector3 RoadTraffic::LaneStart(float height) const {
    vb::Vector3 p = transform()->position() - transform()->forward() * _laneLength;
    return {p.x, height, p.z};
}

vb::Vector3 RoadTraffic::LaneEnd(float height) const {
    vb::Vector3 p = transform()->position() + transform()->forward() * _laneLength;
    return {p.x, height, p.z};
}

void RoadTraffic::StartTraffic() {
    _startDelays.clear();
    for (size_t i = 0; i < _cars.size(); ++i) {
        vb::GameObject* car = _cars[i].get();
        // An empty entry still uses up its index, leaving a longer gap in the traffic, but adds no
        // entry to _startDelays.
        if (!car) continue;
        vb::Transform* t = car->transform();
        if (t->parent() != transform()) t->SetParent(transform(), true);
        float height = t->position().y;  // a car keeps its own height
        t->SetPosition(LaneStart(height));
        // The spacing is 1.2 to 1.5 times the set time, drawn anew for each car. With a time of 2,
        // the first car starts at once and the third after 4.8 to 6 seconds.
        float spacing = _timeBetweenCars + vb::Random::Range(_timeBetweenCars / 5.0f, _timeBetweenCars * 0.5f);
        float delay = spacing * static_cast<float>(i);
        _startDelays.push_back(delay);
        vb::DOMove(t, LaneEnd(height), _timeToReachEnd)
            ->SetEase(vb::Ease::Linear)
            .SetLoops(-1, vb::LoopType::Restart)
            .SetUpdate(vb::UpdateType::Fixed)
            .SetDelay(delay);
    }
}

}  // namespace Pellow
