/*
 * Passes the ten named colours to a FieldIO. The UpdateUIVisuals event is left out, as its
 * subscribers exist only at run time. Serialize does not raise it either, so call
 * RaiseUpdateUIVisuals after a change.
 */
#include "foundation/config/UIColorConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(UIColorConfig);

void UIColorConfig::Serialize(vb::FieldIO& io) {
    io("PrimaryColor", PrimaryColor);
    io("SecondaryColor", SecondaryColor);
    io("TertiaryColor", TertiaryColor);
    io("PrimaryButtonColor", PrimaryButtonColor);
    io("SecondaryButtonColor", SecondaryButtonColor);
    io("TertiaryButtonColor", TertiaryButtonColor);
    io("GreenButtonColor", GreenButtonColor);
    io("RedButtonColor", RedButtonColor);
    io("BlueButtonColor", BlueButtonColor);
    io("YellowButtonColor", YellowButtonColor);
}

}  // namespace Pellow
