#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// The kind of an inventory item; the backend's item class names it.
enum class InventoryItemType { Unknown = 0, Character = 1, Emote = 2 };
VB_ENUM_NAMES(InventoryItemType, {InventoryItemType::Unknown, "Unknown"},
              {InventoryItemType::Character, "Character"}, {InventoryItemType::Emote, "Emote"})

}  // namespace Pellow
