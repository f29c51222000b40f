/*
 * Forwards a won bonus to the level given to Init, and does nothing while that reference is empty.
 */
#include "mechanics/LevelBonus.h"

#include "engine/core/TypeRegistry.h"
#include "gameflow/Level.h"

namespace Pellow {

VB_COMPONENT(LevelBonus);

void LevelBonus::Init(Level* level) { _level = level; }

void LevelBonus::WinBonus() {
    if (Level* level = _level.get()) level->BonusObjectiveCompleted();
}

}  // namespace Pellow
