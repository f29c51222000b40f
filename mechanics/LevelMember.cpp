/*
 * Passes the level link and its optional objects through serialization under their field names.
 */
#include "mechanics/LevelMember.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "gameflow/Level.h"

namespace Pellow {

void LevelMember::Serialize(vb::FieldIO& io) {
    io("Level", Level);
    io("LevelOptionalObjects", LevelOptionalObjects);
}

}  // namespace Pellow
