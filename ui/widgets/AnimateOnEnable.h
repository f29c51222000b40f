#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace Pellow {

// Scales (and optionally fades) its object in whenever it is switched on.
class AnimateOnEnable : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void OnEnable() override;

private:
    float _duration = 1.0f;
    float _startDelay = 0.0f;
    float _startScale = 1.2f;
    vb::Ease _easeType = vb::Ease::OutBack;
    bool _fadeIn = false;
    float _fadeDuration = 0.5f;
};

}  // namespace Pellow
