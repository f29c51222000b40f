#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// Why the game restarted itself; shown to the player at the end of the next start-up.
enum class ReloadGameReason { None = 0, RecoveredAccount = 1, NewUpdate = 2, DeletedAccount = 3, SwitchABTest = 4 };

VB_ENUM_NAMES(ReloadGameReason, {ReloadGameReason::None, "None"},
              {ReloadGameReason::RecoveredAccount, "RecoveredAccount"}, {ReloadGameReason::NewUpdate, "NewUpdate"},
              {ReloadGameReason::DeletedAccount, "DeletedAccount"}, {ReloadGameReason::SwitchABTest, "SwitchABTest"})

}  // namespace Pellow
