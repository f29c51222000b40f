/*
 * Holds the sound settings as plain data, with one Serialize override that passes them to a
 * FieldIO.
 */
#pragma once
#include <string>

#include "engine/core/DataAsset.h"
#include "foundation/config/AudioRolloffMode.h"

namespace Pellow {

// Sound-clip settings (clips by name).
class SoundConfig : public vb::DataAsset {
public:
    bool PlayerOnly = true;
    AudioRolloffMode RollOffMode = AudioRolloffMode::Logarithmic;
    float MaxDistance = 50.0f;
    // The clips are held by name and not as loaded sounds; the names are empty in a new object.
    std::string CharacterLanding;
    std::string MetalImpact;
    std::string LevelComplete;
    std::string CollectCoins;
    std::string CoinCounter;
    std::string ButtonPress;
    std::string SelectItem;
    std::string PurchaseItem;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
