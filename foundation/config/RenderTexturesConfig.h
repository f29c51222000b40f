#pragma once
#include "engine/core/DataAsset.h"
#include "foundation/config/RTQualityScalingFactor.h"
#include "foundation/config/RTWidthHeight.h"

namespace Pellow {

// Render-texture sizes: screen-height divisors per graphics quality level (2, 1, 0), the smallest sizes,
// and the preview textures of the equipment, pinata and bonus screens.
class RenderTexturesConfig : public vb::DataAsset {
public:
    RTQualityScalingFactor HighQualityLevelScalingFactors;
    RTQualityScalingFactor MediumQualityLevelScalingFactors;
    RTQualityScalingFactor LowQualityLevelScalingFactors;
    int HighSettingMinimumRenderTextureSize = 0;
    int MediumSettingMinimumRenderTextureSize = 0;
    int LowSettingMinimumRenderTextureSize = 0;
    RTWidthHeight EquipmentScreenTextureSettings;
    RTWidthHeight PinataSmashTextureSettings;
    RTWidthHeight BonusViewModelTextureSettings;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
