/*
 * Passes the tracer's display settings to a FieldIO: what is drawn, how it is spaced, its sizes
 * and its switches.
 */
#include "foundation/config/TrajectoryTracerConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(TrajectoryTracerConfig);

void TrajectoryTracerConfig::Serialize(vb::FieldIO& io) {
    io("TraceType", TraceType);
    io("SegmentType", SegmentType);
    io("UseTracer", UseTracer);
    // Both spacings are stored whatever SegmentType holds, so a change of type does not lose the
    // other value.
    io("TimeBetweenSegments", TimeBetweenSegments);
    io("DistanceBetweenSegments", DistanceBetweenSegments);
    io("TriangleSize", TriangleSize);
    io("TriangleWidth", TriangleWidth);
    io("LineWidth", LineWidth);
    io("NumberOfAttemptsToShow", NumberOfAttemptsToShow);
    io("ShowInGame", ShowInGame);
    io("ShowText", ShowText);
    io("FontSize", FontSize);
    io("Clear", Clear);
}

}  // namespace Pellow
