#pragma once

namespace Pellow {

// Something that bursts into pieces on request (a sign's word, a breakable prop). The dunk sign
// smashes the one on its own object through this.
class ISmashable {
public:
    virtual ~ISmashable() = default;
    virtual void Smash() = 0;
};

}  // namespace Pellow
