#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// The bronze, silver, gold and bonus marks of the in-level screen.
class ObjectivesBar : public vb::Component {
public:
    // Refreshes the marks from the active level's thresholds, its best result and the flips so far.
    virtual void UpdateObjectives();
    int updates() const { return _updates; }

private:
    int _updates = 0;
};

}  // namespace Pellow
