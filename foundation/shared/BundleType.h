#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// The kind of a store bundle; the backend's item class names it.
enum class BundleType { Unknown = 0, StoreBundle = 1 };
VB_ENUM_NAMES(BundleType, {BundleType::Unknown, "Unknown"}, {BundleType::StoreBundle, "StoreBundle"})

}  // namespace Pellow
