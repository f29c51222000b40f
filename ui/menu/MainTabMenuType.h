/*
 * Lists the main tabs and pairs each value with its text name, so a value added to the enum needs
 * a pair in the table too.
 */
#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// The main tabs of the tab bar.
enum class MainTabMenuType { Store = 0, Play = 1, Social = 2, Equipment = 3, Events = 4, Settings = 5 };
VB_ENUM_NAMES(MainTabMenuType, {MainTabMenuType::Store, "Store"}, {MainTabMenuType::Play, "Play"},
              {MainTabMenuType::Social, "Social"}, {MainTabMenuType::Equipment, "Equipment"},
              {MainTabMenuType::Events, "Events"}, {MainTabMenuType::Settings, "Settings"})

}  // namespace Pellow
