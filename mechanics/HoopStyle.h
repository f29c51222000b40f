#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// The look of a basketball hoop (its pole and backboard pieces), and which pieces it shows.
enum class HoopStyleType { Normal = 0, Wood = 1, Glass = 2 };
VB_ENUM_NAMES(HoopStyleType, {HoopStyleType::Normal, "Normal"}, {HoopStyleType::Wood, "Wood"},
              {HoopStyleType::Glass, "Glass"})

enum class HoopArrangementType { Full = 0, BackboardOnly = 1, HoopOnly = 2 };
VB_ENUM_NAMES(HoopArrangementType, {HoopArrangementType::Full, "Full"},
              {HoopArrangementType::BackboardOnly, "BackboardOnly"}, {HoopArrangementType::HoopOnly, "HoopOnly"})

}  // namespace Pellow
