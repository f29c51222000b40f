#pragma once
#include "mechanics/Explosive.h"
#include "mechanics/IHoopExplosive.h"

namespace Pellow {

// The charge on a basketball hoop, set off when a fever dunk smashes the backboard.
class ExplosiveHoop : public Explosive, public IHoopExplosive {
public:
    void Explode() override;
};

}  // namespace Pellow
