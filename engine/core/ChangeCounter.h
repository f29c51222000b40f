#pragma once
#include <cstdint>

namespace vb {

// A count that grows whenever something of one kind changes anywhere: a cache built from it keeps the
// count it was built at and is stale once the two differ.
class ChangeCounter {
public:
    uint64_t current() const { return _count; }
    void Bump() { ++_count; }

private:
    uint64_t _count = 0;
};

// An object became active or inactive in the hierarchy (GameObject bumps it): the interface's list of
// rectangles to place watches it.
extern ChangeCounter ActivationChanges;
// A component was added to or removed from an object (the engine bumps it): the physics world's note
// of the objects where no component answers contacts watches it.
extern ChangeCounter ComponentChanges;
// Children were put in another order (Transform::SetSiblingIndex bumps it): a remembered search of a
// hierarchy in child order watches it.
extern ChangeCounter SiblingOrderChanges;

}  // namespace vb
