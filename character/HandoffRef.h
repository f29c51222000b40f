#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

// A weak handle to a mechanic seen through one of its hand-off interfaces: reads as nothing once the
// component behind it is destroyed, so the figure never calls into a mechanic that has gone.
template <class T> class HandoffRef {
public:
    HandoffRef() = default;
    HandoffRef(T* handoff) { Set(handoff); }  // NOLINT: assigned like a pointer
    void Set(T* handoff) {
        _ptr = handoff;
        _owner = dynamic_cast<vb::Component*>(handoff);
    }
    T* get() const { return _owner ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    vb::Ref<vb::Component> _owner;
    T* _ptr = nullptr;
};

}  // namespace Pellow
