#pragma once

namespace Pellow {

// A sign on a hoop that plays its sequence at the first dunk of an attempt.
class IDunkSign {
public:
    virtual ~IDunkSign() = default;
    virtual void StartSequence() = 0;
};

}  // namespace Pellow
