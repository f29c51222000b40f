/*
 * Each recorded dunk adds its x to a growing list and refreshes the cached maximum, from which the
 * spread query subtracts a freshly searched minimum.
 */
#include "gameflow/aids/TrajectoryTracer.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/TrajectoryTracerConfig.h"

namespace Pellow {

VB_COMPONENT(TrajectoryTracer);

void TrajectoryTracer::Serialize(vb::FieldIO& io) {
    io("_tracerConfig", _tracerConfig);
    io("_record", _record);
    io("_numberOfAttemptsToShow", _numberOfAttemptsToShow);
}

void TrajectoryTracer::RecordDunk(const vb::Vector3& position) {
    _lastDunkPosition = position;
    _dunkPositions.push_back(position.x);
    _largestDunkPos = *std::max_element(_dunkPositions.begin(), _dunkPositions.end());
    ++_timesDunked;
}

float TrajectoryTracer::DistanceBetweenDunks() const {
    if (_dunkPositions.empty()) return 0.0f;
    // Dunks at x 3, 8 and 5 give 8 - 3 = 5; a single dunk gives 0.
    return _largestDunkPos - *std::min_element(_dunkPositions.begin(), _dunkPositions.end());
}

}  // namespace Pellow
