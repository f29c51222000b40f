#pragma once
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/math/Vector3.h"

namespace Pellow {

// One map (a zone, one scene): its scene, level count, medal coin awards, lighting and shadows.
class MapConfig : public vb::DataAsset {
public:
    std::string Name;
    std::string SceneName;
    int LevelCount = 0;
    int BronzeCurrencyAward = 5;
    int SilverCurrencyAward = 10;
    int GoldCurrencyAward = 15;
    bool LightOverride = false;
    vb::Vector3 LightDirection;
    float LightIntensity = 1.0f;
    bool EnableBlobShadows = false;
    std::vector<std::string> LevelKeys;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;

    // More levels than a map could ever place; campaign totals of such counts would overflow.
    static constexpr int kMaxLevels = 1000;
};

}  // namespace Pellow
