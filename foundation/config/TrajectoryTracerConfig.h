#pragma once
#include "engine/core/DataAsset.h"
#include "gameflow/SegmentType.h"
#include "gameflow/TraceType.h"

namespace Pellow {

// Display settings of the trajectory tracer, a design aid that draws recorded flights.
class TrajectoryTracerConfig : public vb::DataAsset {
public:
    ::Pellow::TraceType TraceType = ::Pellow::TraceType::Triangles;
    ::Pellow::SegmentType SegmentType = ::Pellow::SegmentType::Time;
    bool UseTracer = false;
    float TimeBetweenSegments = 0.1f;
    float DistanceBetweenSegments = 0.1f;
    float TriangleSize = 0.1f;
    float TriangleWidth = 0.1f;
    float LineWidth = 0.1f;
    int NumberOfAttemptsToShow = 2;
    bool ShowInGame = false;
    bool ShowText = false;
    float FontSize = 5.0f;
    bool Clear = false;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
