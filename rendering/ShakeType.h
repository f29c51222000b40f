#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// Where a camera shake is applied: the camera's world-to-camera matrix, or its local position and rotation.
enum class ShakeType { CameraMatrix = 0, LocalPosition = 1 };
VB_ENUM_NAMES(ShakeType, {ShakeType::CameraMatrix, "CameraMatrix"}, {ShakeType::LocalPosition, "LocalPosition"})

}  // namespace Pellow
