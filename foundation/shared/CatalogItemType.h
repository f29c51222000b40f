/*
 * Gives the item kinds fixed numbers and a text name each; a new kind needs an entry in both the
 * enum and the name table.
 */
#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// The kind of a catalogue item.
enum class CatalogItemType { Unknown = 0, Bundle = 1, Container = 2, InventoryItem = 3, Character = 4 };
VB_ENUM_NAMES(CatalogItemType, {CatalogItemType::Unknown, "Unknown"}, {CatalogItemType::Bundle, "Bundle"},
              {CatalogItemType::Container, "Container"}, {CatalogItemType::InventoryItem, "InventoryItem"},
              {CatalogItemType::Character, "Character"})

}  // namespace Pellow
