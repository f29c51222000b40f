#pragma once
#include "character/ISlideRide.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class Slide;

// Sits on the body that a slide's trigger capsules belong to, so that the rig entering a capsule finds
// the slide it is on.
class SlideTriggerCollider : public vb::Component, public ISlideTrigger {
public:
    void Init(::Pellow::Slide* slide) { _slide = slide; }
    ISlideRide* Slide() const override;
    ::Pellow::Slide* OwningSlide() const { return _slide.get(); }

private:
    vb::Ref<::Pellow::Slide> _slide;
};

}  // namespace Pellow
