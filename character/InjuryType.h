#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// Where a deadly hit struck the figure; picks the injury clip, sound and effects.
enum class InjuryType { None = 0, Head = 1, Body = 2, Legs = 3 };
VB_ENUM_NAMES(InjuryType, {InjuryType::None, "None"}, {InjuryType::Head, "Head"}, {InjuryType::Body, "Body"},
              {InjuryType::Legs, "Legs"})

}  // namespace Pellow
