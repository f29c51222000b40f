#pragma once
#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"

namespace vb {

class Light;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
VB_ENUM_NAMES(FogMode, {FogMode::Linear, "Linear"}, {FogMode::Exponential, "Exponential"},
              {FogMode::ExponentialSquared, "ExponentialSquared"})

// The scene's look, read at each camera's drawing (after its pre-render hooks, so a hook may change
// it for one camera and restore it afterwards): fog, ambient light, sky, the sun.
class RenderSettings {
public:
    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(const Color& c);
    static FogMode fogMode();
    static void SetFogMode(FogMode m);
    static float fogDensity();
    static void SetFogDensity(float d);
    static float fogStartDistance();
    static void SetFogStartDistance(float d);
    static float fogEndDistance();
    static void SetFogEndDistance(float d);
    // Fog factor for a distance (1 = no fog, 0 = all fog colour), as the shaders compute it.
    static float FogFactor(float distance);

    // Flat ambient light added to lit surfaces.
    static Color ambientLight();
    static void SetAmbientLight(const Color& c);

    // Sky of Skybox cameras: a vertical gradient from the bottom to the top of the view.
    static Color skyTopColor();
    static Color skyBottomColor();
    static void SetSkyColor(const Color& c);  // flat sky
    static void SetSkyGradient(const Color& top, const Color& bottom);

    // The directional light (nothing: the first enabled Light component).
    static Light* sun();
    static void SetSun(Light* light);

    // Sun shadows are drawn up to this distance from the camera (world units) into a square map of
    // this many texels a side: a shorter distance or a bigger map gives crisper shadows.
    static float shadowDistance();
    static void SetShadowDistance(float d);
    static int shadowResolution();
    static void SetShadowResolution(int texels);

    // Defaults: no fog, grey ambient, a blue-grey gradient sky, shadows to 40 units in a 2048 map.
    static void Reset();
};

}  // namespace vb
