#pragma once
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"

namespace vb {

class FieldIO;

// What one quality level switches.
struct QualityLevel {
    std::string name;
    int antiAliasing = 0;     // samples; 0 = off (recorded; the screen image is not multisampled yet)
    float renderScale = 1.0f; // fraction of the screen size cameras draw at (recorded)
    bool shadows = false;     // recorded; sun shadows follow the light (Light::shadows)
    int maxLights = 1;
    void Serialize(FieldIO& io);
};

// The quality levels, lowest first (data/config/QualityLevels.json); Low, Medium, High, Ultra when
// the file is absent.
class QualityLevels : public DataAsset {
public:
    std::vector<QualityLevel> levels;
    int defaultLevel = 2;
    void Serialize(FieldIO& io) override;
    void OnLoaded() override;
    static std::vector<QualityLevel> Defaults();
};

}  // namespace vb
