/*
 * Places the object each frame by a sine of the time, so its position follows from the clock and
 * not from the last frame.
 */
#include "ui/widgets/MoveHand.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Pellow {

VB_COMPONENT(MoveHand);

void MoveHand::Serialize(vb::FieldIO& io) { io("_speed", _speed); }

void MoveHand::Update() {
    auto* r = GetComponent<vb::RectTransform>();
    vb::RectTransform* parent = r ? r->parentRectTransform() : nullptr;
    if (!r || !parent) return;
    // Half the width each way: in a parent 400 wide, x runs from -200 to 200.
    r->SetAnchoredPosition({parent->rect().width * std::sin(vb::Time::time() * _speed) * 0.5f, 0});
}

}  // namespace Pellow
