#pragma once
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Pellow {

// A visual look: ambient light, light, shadows, fog and sky. The registry holds the default one;
// VisualsConfig adds an id per map style.
class GraphicsConfig : public vb::DataAsset {
public:
    vb::Color AmbiantColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool LightingOveride = false;
    vb::Vector3 LightDirection{120.0f, 100.0f, 10.0f};
    float LightIntensity = 1.0f;
    bool Shadows = false;
    float ShadowIntensity = 0.6f;
    bool Fog = true;
    vb::Color FogColorHighDefault{1.0f, 0.0f, 0.0f, 1.0f};
    float FogStart = 30.0f;
    float FogEnd = 80.0f;
    bool Skybox = false;
    std::string SkyboxMatDefault;
    std::string SkyboxCubemapDefault;
    float FogVerticalStart = -10.0f;
    float FogVerticalDistance = 0.0f;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
