#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace vb {

// How a light's shadows are drawn: not at all, one filtered depth comparison per pixel (crisp edges), or
// several filtered ones (softened edges, a little dearer).
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
VB_ENUM_NAMES(LightShadows, {LightShadows::None, "None"}, {LightShadows::Hard, "Hard"}, {LightShadows::Soft, "Soft"})

// A directional light: shines along its transform's forward. Lit shaders use one (RenderSettings::sun).
// When it is the sun and casts shadows, the renderer draws a shadow map for it each frame.
class Light : public Component {
public:
    Color color() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    float intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    // The way the light travels (world space).
    Vector3 direction() const;

    LightShadows shadows() const { return _shadows; }
    void SetShadows(LightShadows s) { _shadows = s; }
    // How much of the direct light a shadow takes away: 0 none, 1 all (ambient light always stays).
    float shadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float s);

    // The first enabled light in an active object, in the order they were enabled.
    static Light* first();

    void Serialize(FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

private:
    Color _color{1.0f, 0.96f, 0.84f, 1.0f};
    float _intensity = 1.0f;
    LightShadows _shadows = LightShadows::None;
    float _shadowStrength = 1.0f;
};

}  // namespace vb
