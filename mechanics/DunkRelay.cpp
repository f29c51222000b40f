/*
 * Passes a dunk on to the character or, failing that, to the hoop, and ignores calls without a
 * character or hoop.
 */
#include "mechanics/DunkRelay.h"

#include "character/Character.h"
#include "character/HeldProp.h"
#include "mechanics/BasketballHoop.h"

namespace Pellow {

namespace {
// Being a template lets the compiler discard the branch that does not fit C, so a missing Dunk is
// no error.
template <class C>
void CallDunk(C* character, HeldProp* ball, BasketballHoop* hoop) {
    if constexpr (requires { character->Dunk(ball, hoop); }) {
        character->Dunk(ball, hoop);
    } else {
        if (character->HasDunked()) return;
        hoop->BallDunked(ball);
        character->SetHasDunked(true);
    }
}
}  // namespace

void DunkRelay::Dunk(Character* character, HeldProp* ball, BasketballHoop* hoop) {
    if (!character || !hoop) return;
    CallDunk(character, ball, hoop);
}

}  // namespace Pellow
