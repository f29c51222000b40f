#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// What spaces the trajectory tracer's segments.
enum class SegmentType { Time = 0 };
VB_ENUM_NAMES(SegmentType, {SegmentType::Time, "Time"})

}  // namespace Pellow
