/*
 * Rewrites the alpha of the graphic beside it each frame from a sine of the time, leaving red,
 * green and blue alone.
 */
#include "ui/widgets/TextFlash.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace Pellow {

VB_COMPONENT(TextFlash);

void TextFlash::Serialize(vb::FieldIO& io) {
    io("_speed", _speed);
    io("_minAlpha", _minAlpha);
}

void TextFlash::Awake() { _text = GetComponent<vb::Graphic>(); }

void TextFlash::Update() {
    if (!_text) return;
    vb::Color c = _text->color();
    // The sine is mapped to 0..1, then to _minAlpha..1: with 0.3, a sine of 0 gives 0.65.
    c.a = _minAlpha + (1 - _minAlpha) * (0.5f * std::sin(vb::Time::time() * _speed) + 0.5f);
    _text->SetColor(c);
}

}  // namespace Pellow
