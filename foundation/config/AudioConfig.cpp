/*
 * Pairs each audio setting with the key it has in the asset data, so a renamed key no longer
 * matches data written under the old one.
 */
#include "foundation/config/AudioConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(AudioConfig);

void AudioConfig::Serialize(vb::FieldIO& io) {
    io("UsingWinTheme", UsingWinTheme);
    io("TimeAfterLevelCompleteToPlayWinTheme", TimeAfterLevelCompleteToPlayWinTheme);
    io("WinThemeVolumePercentage", WinThemeVolumePercentage);
    io("WinThemeFadeOutTime", WinThemeFadeOutTime);
    io("AudioMixer", AudioMixer);
    io("DefaultSnapshot", DefaultSnapshot);
}

}  // namespace Pellow
