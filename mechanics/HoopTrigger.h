#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class BasketballHoop;

// Marks the ring of a hoop: a trigger on an object tagged "HoopCollider" that the ball reports entering.
class HoopTrigger : public vb::Component {
public:
    void Init(::Pellow::BasketballHoop* hoop) { _basketballHoop = hoop; }
    ::Pellow::BasketballHoop* BasketballHoop() const { return _basketballHoop.get(); }

private:
    vb::Ref<::Pellow::BasketballHoop> _basketballHoop;
};

}  // namespace Pellow
