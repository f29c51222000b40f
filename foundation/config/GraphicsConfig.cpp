/*
 * Passes the values of a visual look to the field io by name, with no checks and no dependence
 * between fields.
 */
#include "foundation/config/GraphicsConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(GraphicsConfig);

void GraphicsConfig::Serialize(vb::FieldIO& io) {
    io("AmbiantColor", AmbiantColor);
    // Keys follow the members' exact spelling, here and in AmbiantColor; a key written differently
    // would no longer match its member's name.
    io("LightingOveride", LightingOveride);
    io("LightDirection", LightDirection);
    io("LightIntensity", LightIntensity);
    io("Shadows", Shadows);
    io("ShadowIntensity", ShadowIntensity);
    io("Fog", Fog);
    io("FogColorHighDefault", FogColorHighDefault);
    io("FogStart", FogStart);
    io("FogEnd", FogEnd);
    io("Skybox", Skybox);
    // The sky material and cubemap are passed as text whether or not Skybox is on.
    io("SkyboxMatDefault", SkyboxMatDefault);
    io("SkyboxCubemapDefault", SkyboxCubemapDefault);
    io("FogVerticalStart", FogVerticalStart);
    io("FogVerticalDistance", FogVerticalDistance);
}

}  // namespace Pellow
