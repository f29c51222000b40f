/*
 * Stores the feature flags under one key each. A new flag needs a line in Serialize as well as a
 * member, or it keeps its default whatever the asset's data holds.
 */
#include "foundation/config/LocalFeatureLocksConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(LocalFeatureLocksConfig);

void LocalFeatureLocksConfig::Serialize(vb::FieldIO& io) {
    io("SoftCurrency", SoftCurrency);
    io("HardCurrency", HardCurrency);
    io("Store", Store);
    io("Events", Events);
    io("PlayerLogin", PlayerLogin);
    io("SocialFeatures", SocialFeatures);
    io("Friends", Friends);
    io("Clans", Clans);
    io("Multiplayer", Multiplayer);
    io("GDPRButton", GDPRButton);
    io("Hats", Hats);
    io("Outfits", Outfits);
    io("TestApp", TestApp);
    io("SecretTestApp", SecretTestApp);
}

}  // namespace Pellow
