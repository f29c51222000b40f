/*
 * Stores the two ad switches and the banner padding under their keys, for both loading and saving.
 */
#include "foundation/config/MonetizationConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(MonetizationConfig);

void MonetizationConfig::Serialize(vb::FieldIO& io) {
    io("ShowAds", ShowAds);
    io("ShowBannerAds", ShowBannerAds);
    io("AdditionalBannerAdPadding", AdditionalBannerAdPadding);
}

}  // namespace Pellow
