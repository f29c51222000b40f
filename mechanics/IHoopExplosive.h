#pragma once

namespace Pellow {

// An explosive charge on a hoop's object, set off when a fever dunk smashes the backboard.
class IHoopExplosive {
public:
    virtual ~IHoopExplosive() = default;
    virtual void Explode() = 0;
};

}  // namespace Pellow
