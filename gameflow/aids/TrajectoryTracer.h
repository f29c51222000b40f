#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Pellow {

class TrajectoryTracerConfig;

// Keeps the horizontal positions of past dunks so a designer can see how far apart the player's
// dunks land on a level.
class TrajectoryTracer : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;

    // Records one dunk at `position`; its horizontal (x) place joins the spread.
    void RecordDunk(const vb::Vector3& position);
    // The largest recorded dunk position minus the smallest; 0 with no records.
    float DistanceBetweenDunks() const;
    int TimesDunked() const { return _timesDunked; }
    const vb::Vector3& LastDunkPosition() const { return _lastDunkPosition; }

private:
    TrajectoryTracerConfig* _tracerConfig = nullptr;
    bool _record = false;
    int _numberOfAttemptsToShow = 2;
    vb::Vector3 _lastDunkPosition;
    std::vector<float> _dunkPositions;
    float _largestDunkPos = 0.0f;
    int _timesDunked = 0;
};

}  // namespace Pellow
