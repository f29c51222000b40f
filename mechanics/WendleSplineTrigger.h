#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class WendleSplineGenerator;

// On each trigger capsule a track generator lays along its path: tells a vessel touching it which
// track it is on.
class WendleSplineTrigger : public vb::Component {
public:
    void Init(::Pellow::WendleSplineGenerator* generator) { _wendleSplineGenerator = generator; }
    ::Pellow::WendleSplineGenerator* WendleSplineGenerator() const { return _wendleSplineGenerator.get(); }

private:
    vb::Ref<::Pellow::WendleSplineGenerator> _wendleSplineGenerator;
};

}  // namespace Pellow
