#pragma once
#include "engine/core/Component.h"

namespace Brightloop {

// Fits its rectangle to the screen's safe area once; a desktop window is safe everywhere.
class SafeArea : public vb::Component {
public:
    void Awake() override;
};

}  // namespace Brightloop
