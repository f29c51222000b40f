/*
 * Ties the sound settings to their data keys: three playback settings, then eight clip names as
 * plain strings. A renamed key no longer matches data stored under the old one.
 */
#include "foundation/config/SoundConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(SoundConfig);

void SoundConfig::Serialize(vb::FieldIO& io) {
    io("PlayerOnly", PlayerOnly);
    io("RollOffMode", RollOffMode);
    io("MaxDistance", MaxDistance);
    io("CharacterLanding", CharacterLanding);
    io("MetalImpact", MetalImpact);
    io("LevelComplete", LevelComplete);
    io("CollectCoins", CollectCoins);
    io("CoinCounter", CoinCounter);
    io("ButtonPress", ButtonPress);
    io("SelectItem", SelectItem);
    io("PurchaseItem", PurchaseItem);
}

}  // namespace Pellow
