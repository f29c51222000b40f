#pragma once
#include "engine/core/Component.h"

namespace Brightloop {

// Shows the application's version in its object's text.
class BLVersionText : public vb::Component {
public:
    void Awake() override;
};

}  // namespace Brightloop
