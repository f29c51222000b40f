#pragma once
#include <cstdint>

#include "engine/core/ChangeCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace vb {

// GetComponentInChildren remembered: the walk over a deep hierarchy (a figure's bones) runs again only
// after an object was moved in a hierarchy or among its siblings, a component was added or removed, or (when inactive objects
// are skipped) an object was switched on or off anywhere, since only those change the answer.
template <class T> class ChildLookup {
public:
    T* Get(const GameObject* root, bool includeInactive) {
        const uint64_t hierarchy = Transform::hierarchyVersion() + SiblingOrderChanges.current();
        const uint64_t components = ComponentChanges.current();
        const uint64_t activation = includeInactive ? 0 : ActivationChanges.current();
        if (_valid && root == _root && includeInactive == _includeInactive && hierarchy == _hierarchy &&
            components == _components && activation == _activation && !_found.WasDestroyed())
            return _found.get();
        _found = root ? root->GetComponentInChildren<T>(includeInactive) : nullptr;
        _root = root;
        _includeInactive = includeInactive;
        _hierarchy = hierarchy;
        _components = components;
        _activation = activation;
        _valid = true;
        return _found.get();
    }

private:
    Ref<T> _found;
    const GameObject* _root = nullptr;
    uint64_t _hierarchy = 0, _components = 0, _activation = 0;
    bool _includeInactive = false;
    bool _valid = false;
};

}  // namespace vb
