/*
 * Fills in the bonus task's description and colors its medal by whether the task was won. SetData
 * prepares the display for a new task, and ObjectiveComplete then ticks it through the base class,
 * which calls back into SetComplete here for the color.
 */
#include "ui/objectives/BonusObjective.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/currency/CoinCountPopout.h"

namespace Pellow {

VB_COMPONENT(BonusObjective);

void BonusObjective::Serialize(vb::FieldIO& io) {
    ObjectiveDisplay::Serialize(io);
    io("_descriptionText", _descriptionText);
    io("_coinCountPopout", _coinCountPopout);
    io("_inActiveColor", _inActiveColor);
    io("_activeColor", _activeColor);
}

void BonusObjective::SetData(const std::string& text) {
    ObjectiveDisplay::SetData(text);
    if (_descriptionText) _descriptionText->SetText(text);
    // Clears the tick and the active color left by an earlier task.
    SetComplete(false);
    if (_coinCountPopout) _coinCountPopout->Reset();
}

void BonusObjective::ObjectiveComplete(int coins) {
    ObjectiveDisplay::ObjectiveComplete(coins);
    // With zero coins the task is still ticked, but no pop-out appears.
    if (coins != 0 && _coinCountPopout) _coinCountPopout->Init(coins);
}

void BonusObjective::SetComplete(bool complete) {
    ObjectiveDisplay::SetComplete(complete);
    if (_medalImage) _medalImage->SetColor(complete ? _activeColor : _inActiveColor);
}

}  // namespace Pellow
