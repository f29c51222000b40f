#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Graphic;
}

namespace Pellow {

// A passing gleam: a light graphic laid over a picture (a shiny clan badge's background or icon, with
// the same shape) that fades in and out once every interval while the effect is enabled. Disabled,
// the gleam is invisible.
class UIShineEffect : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The gleam's opacity `t` seconds into a cycle (0 outside the glint).
    float GlintAt(float t) const;
    vb::Graphic* Gleam() const { return _gleam.get(); }
    void SetGleam(vb::Graphic* gleam);

private:
    void Apply(float alpha);

    vb::Ref<vb::Graphic> _gleam;
    float _interval = 2.5f;
    float _duration = 0.7f;
    float _strength = 0.7f;
    float _time = 0.0f;
};

}  // namespace Pellow
