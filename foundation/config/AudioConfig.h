#pragma once
#include <string>

#include "engine/core/DataAsset.h"

namespace Pellow {

// The win theme and the mixer snapshot (by name) that sound-effect volumes return to.
class AudioConfig : public vb::DataAsset {
public:
    bool UsingWinTheme = true;
    float TimeAfterLevelCompleteToPlayWinTheme = 2.0f;
    float WinThemeVolumePercentage = 1.0f;
    float WinThemeFadeOutTime = 3.0f;
    std::string AudioMixer;
    std::string DefaultSnapshot;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
