#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace vb {

// A non-owning handle to an object that reads as nothing once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    void Reset(T* target = nullptr) {
        if (target) {
            _life = static_cast<const Object*>(target)->life();
            _ptr = target;
        } else {
            _life.reset();
            _ptr = nullptr;
        }
    }
    T* get() const { return (_life && _life->object) ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    // True when the handle was set to an object that has since been destroyed.
    bool WasDestroyed() const { return _life && !_life->object; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<ObjectLife> _life;
    T* _ptr = nullptr;
};

}  // namespace vb
