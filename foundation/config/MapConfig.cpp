/*
 * Stores a map's settings and checks its numbers. Serialize passes each field by reference under
 * its key, and CheckData then tests the counts, awards and light values without altering them,
 * adding to the caller's list.
 */
#include "foundation/config/MapConfig.h"

#include "engine/core/FieldIO.h"
#include "foundation/config/ConfigRange.h"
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

void MapConfig::CheckData(std::vector<std::string>& problems) const {
    ConfigRange r(problems);
    // With both limits kept, 1000 levels times an award of 1000000 is 1000000000, which still fits
    // a 32-bit int.
    r.WithinInt("LevelCount", LevelCount, 0, kMaxLevels, "levels the map's scene holds");
    r.WithinInt("BronzeCurrencyAward", BronzeCurrencyAward, 0, 1000000, "coins for a bronze medal");
    r.WithinInt("SilverCurrencyAward", SilverCurrencyAward, 0, 1000000, "coins for a silver medal");
    r.WithinInt("GoldCurrencyAward", GoldCurrencyAward, 0, 1000000, "coins for a gold medal");
    // Checked whether or not LightOverride is set.
    r.Within("LightIntensity", LightIntensity, 0, 100, "sun brightness");
    r.Bounded("LightDirection", LightDirection, 1000, "sun direction");
}

}  // namespace Pellow
