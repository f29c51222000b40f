#include "foundation/config/MapConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(MapConfig);

void MapConfig::Serialize(vb::FieldIO& io) {
    io("Name", Name);
    io("SceneName", SceneName);
    io("LevelCount", LevelCount);
    io("BronzeCurrencyAward", BronzeCurrencyAward);
    io("SilverCurrencyAward", SilverCurrencyAward);
    io("GoldCurrencyAward", GoldCurrencyAward);
    io("LightOverride", LightOverride);
    io("LightDirection", LightDirection);
    io("LightIntensity", LightIntensity);
    io("EnableBlobShadows", EnableBlobShadows);
    io("LevelKeys", LevelKeys);
}

}  // namespace Pellow
