#pragma once
#include "mechanics/Explosive.h"

namespace Pellow {

// The charge on a sliceable object, set off when the object is cut.
class ExplosiveSliceable : public Explosive {
public:
    void Explode() override;
};

}  // namespace Pellow
