/*
 * Registers EmoteButton with the engine; the type adds no behaviour.
 */
#include "ui/chat/EmoteButton.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(EmoteButton);

}  // namespace Pellow
