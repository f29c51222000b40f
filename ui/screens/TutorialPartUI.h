#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class CanvasGroup;
class ParticleSystem;
}  // namespace vb

namespace Pellow {

// A hint that fades and grows in when enabled and fades out (then switches off) when hidden.
class TutorialPartUI : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void OnEnable() override;

    void Hide();
    void PlayTapVFX();
    bool Hiding() const { return _hiding; }
    vb::CanvasGroup* Group() const;

private:
    vb::Ref<vb::CanvasGroup> _canvasGroup;
    vb::Ref<vb::ParticleSystem> _tapVFX;
    bool _hiding = false;
};

}  // namespace Pellow
