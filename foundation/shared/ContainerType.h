#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// The kind of a container; the backend's item class names it.
enum class ContainerType { Unknown = 0, Pinata = 1 };
VB_ENUM_NAMES(ContainerType, {ContainerType::Unknown, "Unknown"}, {ContainerType::Pinata, "Pinata"})

}  // namespace Pellow
