#pragma once
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "foundation/services/TypeNames.h"

namespace Pellow::ServiceLocator {

// The service locator: one slot per service type. Managers put themselves in their slot when created
// and clear it when destroyed; everything else reaches them here. Main thread only; nothing waits.
//
// A slot whose occupant has been destroyed counts as empty, so a manager that registered without
// ever unregistering (or was destroyed before it could) cannot leave a dead object behind: after a
// restart the new manager registers, and Get never hands out a destroyed object.
template <class T> class Service {
public:
    Service() = delete;

    static bool Exists() { return Occupant() != nullptr; }

    // What the slot holds, or nothing; never throws, waits or creates.
    static T* Get() { return Occupant(); }

    // Throws on a second registration (unless ignoreExisting) and on a null instance, in that order.
    static void Register(T* instance, bool ignoreExisting = false) {
        if (Exists() && !ignoreExisting)
            throw std::runtime_error("Trying to register \"" + ShortTypeName<T>() +
                                     "\" as service - when this type is already registered!");
        if (!instance) throw std::runtime_error("Trying to register null instance as service!");
        Store(instance);
    }

    // Empties the slot when it holds `instance`, or whenever `force` is true.
    static void Unregister(T* instance, bool force = false) {
        if (force || Occupant() == instance) Store(nullptr);
    }

private:
    static constexpr bool kEngineObject = std::is_base_of_v<vb::Object, T>;
    using Slot = std::conditional_t<kEngineObject, vb::Ref<T>, T*>;

    static T* Occupant() {
        if constexpr (kEngineObject)
            return _instance.get();
        else
            return _instance;
    }
    static void Store(T* instance) { _instance = instance; }

    static inline Slot _instance{};
};

}  // namespace Pellow::ServiceLocator
