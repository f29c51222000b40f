/*
 * Keeps a shared list of enabled lights, which OnEnable appends to and OnDisable removes from, so
 * that first() can return the one enabled longest ago.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <vector>

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

namespace vb {

VB_COMPONENT(Light);

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

Vector3 Light::direction() const { return transform()->forward(); }

Light* Light::first() { return Lights().empty() ? nullptr : Lights().front(); }

void Light::Serialize(FieldIO& io) {
    io("color", _color);
    io("intensity", _intensity);
    io("shadows", _shadows);
    io("shadowStrength", _shadowStrength);
    // Reading fills the field directly, past the clamping setter.
    if (io.reading()) _shadowStrength = Mathf::Clamp01(_shadowStrength);
}

void Light::SetShadowStrength(float s) { _shadowStrength = Mathf::Clamp01(s); }

void Light::OnEnable() { Lights().push_back(this); }
// A light destroyed while enabled must leave the list, or first() could return a dangling pointer.
Light::~Light() { OnDisable(); }

void Light::OnDisable() {
    auto& l = Lights();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

}  // namespace vb
