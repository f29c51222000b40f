/*
 * Stores the character and starts with aiming off, although the flag's default is on.
 */
#include "character/HumanoidAimIK.h"

#include "character/Character.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(HumanoidAimIK);

void HumanoidAimIK::Init(Character* character) {
    _character = character;
    DisableIK();
}

}  // namespace Pellow
