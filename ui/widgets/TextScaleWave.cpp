/*
 * Adds a sine of the time to a stored base scale each frame, equally on all axes.
 */
#include "ui/widgets/TextScaleWave.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(TextScaleWave);

void TextScaleWave::Serialize(vb::FieldIO& io) {
    io("_speed", _speed);
    io("_amount", _amount);
}

// Reads the live scale, so a call in mid-swing makes the swung scale the new base.
void TextScaleWave::setScale() { CurrentScale = transform()->localScale(); }

void TextScaleWave::Update() {
    // Starting from the stored scale keeps swings from piling up.
    transform()->SetLocalScale(CurrentScale + vb::Vector3::one() * (_amount * std::sin(vb::Time::time() * _speed)));
}

}  // namespace Pellow
