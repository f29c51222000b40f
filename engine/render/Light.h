#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace vb {

// A directional light: shines along its transform's forward. Lit shaders use one (RenderSettings::sun).
class Light : public Component {
public:
    Color color() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    float intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    // The way the light travels (world space).
    Vector3 direction() const;

    // The first enabled light in an active object, in the order they were enabled.
    static Light* first();

    void Serialize(FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

private:
    Color _color{1.0f, 0.96f, 0.84f, 1.0f};
    float _intensity = 1.0f;
};

}  // namespace vb
