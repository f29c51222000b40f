/*
 * Passes the path list to the field visitor under one key.
 */
#include "rendering/SceneList.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(SceneList);

void SceneList::Serialize(vb::FieldIO& io) { io("scenePaths", scenePaths); }

}  // namespace Pellow
