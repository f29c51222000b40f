/*
 * Holds the scene's look in one static Settings object that the getters and setters work on
 * directly. The setters store what they are given, except the two for shadows, which force it into
 * range. FogFactor works out the fog for one distance from the current values, and Reset puts
 * every field back to its initialiser.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Ref.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"

namespace vb {

namespace {
struct Settings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    Color ambient{0.21f, 0.23f, 0.26f, 1};
    Color skyTop{0.33f, 0.52f, 0.78f, 1};
    Color skyBottom{0.72f, 0.78f, 0.84f, 1};
    Ref<Light> sun;
    float shadowDistance = 40.0f;
    int shadowResolution = 2048;
};
Settings& S() {
    static Settings s;
    return s;
}
}  // namespace

bool RenderSettings::fog() { return S().fog; }
void RenderSettings::SetFog(bool on) { S().fog = on; }
Color RenderSettings::fogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(const Color& c) { S().fogColor = c; }
FogMode RenderSettings::fogMode() { return S().fogMode; }
void RenderSettings::SetFogMode(FogMode m) { S().fogMode = m; }
float RenderSettings::fogDensity() { return S().fogDensity; }
void RenderSettings::SetFogDensity(float d) { S().fogDensity = d; }
float RenderSettings::fogStartDistance() { return S().fogStart; }
void RenderSettings::SetFogStartDistance(float d) { S().fogStart = d; }
float RenderSettings::fogEndDistance() { return S().fogEnd; }
void RenderSettings::SetFogEndDistance(float d) { S().fogEnd = d; }

float RenderSettings::FogFactor(float d) {
    if (!S().fog) return 1.0f;
    switch (S().fogMode) {
        case FogMode::Linear: {
            float range = S().fogEnd - S().fogStart;
            // A range of zero or less has no ramp to divide by, so the fog becomes a step at
            // fogEnd. Otherwise, with start 0 and end 300, a distance of 75 gives (300 - 75) / 300
            // = 0.75.
            return range <= 0 ? (d >= S().fogEnd ? 0.0f : 1.0f) : Mathf::Clamp01((S().fogEnd - d) / range);
        }
        case FogMode::Exponential: return Mathf::Clamp01(std::exp(-S().fogDensity * d));
        case FogMode::ExponentialSquared: {
            float x = S().fogDensity * d;
            // With density 0.01, a distance of 100 gives x = 1 and a factor of about 0.37, and 200
            // gives x = 2 and about 0.02.
            return Mathf::Clamp01(std::exp(-x * x));
        }
    }
    return 1.0f;
}

Color RenderSettings::ambientLight() { return S().ambient; }
void RenderSettings::SetAmbientLight(const Color& c) { S().ambient = c; }
Color RenderSettings::skyTopColor() { return S().skyTop; }
Color RenderSettings::skyBottomColor() { return S().skyBottom; }
void RenderSettings::SetSkyColor(const Color& c) { S().skyTop = S().skyBottom = c; }
void RenderSettings::SetSkyGradient(const Color& top, const Color& bottom) {
    S().skyTop = top;
    S().skyBottom = bottom;
}

Light* RenderSettings::sun() {
    // An unset sun, or one whose Ref reads as nothing, falls back to the first light, so callers
    // must still expect null when there is none.
    if (Light* l = S().sun.get()) return l;
    return Light::first();
}
void RenderSettings::SetSun(Light* light) { S().sun = light; }

float RenderSettings::shadowDistance() { return S().shadowDistance; }
void RenderSettings::SetShadowDistance(float d) { S().shadowDistance = std::max(d, 0.01f); }
int RenderSettings::shadowResolution() { return S().shadowResolution; }
// Out-of-range sizes are clamped, not refused: 10000 is stored as 8192 and 0 as 16.
void RenderSettings::SetShadowResolution(int texels) { S().shadowResolution = std::clamp(texels, 16, 8192); }

// This also drops the chosen sun, so sun() goes back to the first light.
void RenderSettings::Reset() { S() = Settings{}; }

}  // namespace vb
