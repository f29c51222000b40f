#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// The currency of a reward: soft (SC) or hard (HC); shared with the backend, so the numbers are fixed.
enum class CurrencyType { Unknown = 0, SC = 1, HC = 2 };
VB_ENUM_NAMES(CurrencyType, {CurrencyType::Unknown, "Unknown"}, {CurrencyType::SC, "SC"}, {CurrencyType::HC, "HC"})

}  // namespace Pellow
