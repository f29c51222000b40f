#pragma once
#include "engine/core/EnumNames.h"

namespace Brightloop {

// Where a kit module, or its own set-up, stands.
enum class InitializationStatus { NOT_INITIALIZED = 0, IN_PROGRESS = 1, COMPLETED = 2 };
VB_ENUM_NAMES(InitializationStatus, {InitializationStatus::NOT_INITIALIZED, "NOT_INITIALIZED"},
              {InitializationStatus::IN_PROGRESS, "IN_PROGRESS"}, {InitializationStatus::COMPLETED, "COMPLETED"})

}  // namespace Brightloop
