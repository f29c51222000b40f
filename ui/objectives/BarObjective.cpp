/*
 * Swaps a flips text for a tick when the objective is reached, and swaps them back on a reset. The
 * base class's ObjectiveComplete and Reset both arrive here through the virtual SetComplete.
 */
#include "ui/objectives/BarObjective.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Pellow {

VB_COMPONENT(BarObjective);

void BarObjective::Serialize(vb::FieldIO& io) {
    ObjectiveDisplay::Serialize(io);
    io("_flipsText", _flipsText);
}

void BarObjective::SetData(const std::string& text) {
    if (_flipsText) _flipsText->SetText(text);
}

void BarObjective::SetComplete(bool complete) {
    _ticked = complete;
    if (_tickImage) _tickImage->gameObject()->SetActive(complete);
    if (vb::Text* t = _flipsText.get()) {
        // Finds a running fade by the target set below and ends it, so two fades never write the
        // alpha together. The new fade starts from the current alpha: reset at 0.5, the text
        // climbs from 0.5 to 1.
        vb::Tween::Kill(t);
        vb::Tween::To<float>([t] { return t->color().a; },
                             [t](float a) {
                                 vb::Color c = t->color();
                                 c.a = a;
                                 t->SetColor(c);
                             },
                             complete ? 0.0f : 1.0f, 1.0f)
            ->SetTarget(t);
    }
}

}  // namespace Pellow
