/*
 * Passes the render-texture settings to a FieldIO under fixed keys: divisors for three quality
 * levels, three smallest sizes and three preview textures.
 */
#include "foundation/config/RenderTexturesConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(RenderTexturesConfig);

void RenderTexturesConfig::Serialize(vb::FieldIO& io) {
    // The divisor sets and the preview textures are structs with a Serialize of their own, so
    // inner keys such as Width are set there.
    io("HighQualityLevelScalingFactors", HighQualityLevelScalingFactors);
    io("MediumQualityLevelScalingFactors", MediumQualityLevelScalingFactors);
    io("LowQualityLevelScalingFactors", LowQualityLevelScalingFactors);
    io("HighSettingMinimumRenderTextureSize", HighSettingMinimumRenderTextureSize);
    io("MediumSettingMinimumRenderTextureSize", MediumSettingMinimumRenderTextureSize);
    io("LowSettingMinimumRenderTextureSize", LowSettingMinimumRenderTextureSize);
    io("EquipmentScreenTextureSettings", EquipmentScreenTextureSettings);
    io("PinataSmashTextureSettings", PinataSmashTextureSettings);
    io("BonusViewModelTextureSettings", BonusViewModelTextureSettings);
}

}  // namespace Pellow
