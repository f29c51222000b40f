#pragma once

namespace Pellow {

class BasketballHoop;
class Character;
class HeldProp;

// Hands a ball's entry into a hoop's ring to the figure holding it. The figure's own dunk is used as
// soon as Character offers one; until then the hoop is told directly, once per figure and attempt.
class DunkRelay {
public:
    static void Dunk(Character* character, HeldProp* ball, BasketballHoop* hoop);
};

}  // namespace Pellow
