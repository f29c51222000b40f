#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// The kind of items a category of the old coin store sells.
enum class ItemCategory { None = 0, Hats = 1, Outfits = 2, Styles = 3 };
VB_ENUM_NAMES(ItemCategory, {ItemCategory::None, "None"}, {ItemCategory::Hats, "Hats"},
              {ItemCategory::Outfits, "Outfits"}, {ItemCategory::Styles, "Styles"})

}  // namespace Pellow
