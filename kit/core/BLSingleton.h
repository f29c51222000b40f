#pragma once
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/services/TypeNames.h"

namespace Brightloop {

// The kit's scene singleton: the first live component of type T in the loaded scenes, or a new object
// carrying one. An instance at the root of its scene survives scene loads from the first access on;
// one under a parent lives and dies with its scene, and the next access looks again.
template <class T> class BLSingleton : public vb::Component {
public:
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> lock(_lock);
        if (_instance) return _instance.get();
        auto found = vb::GameObject::FindObjectsOfType<T>();
        if (found.empty()) {
            vb::Log::Info("[BLSingleton] An instance of " + Pellow::FullTypeName<T>() + " has been created.");
            vb::GameObject* go = vb::GameObject::Create(Pellow::FullTypeName<T>());
            _instance = go->AddComponent<T>();
            return _instance.get();
        }
        for (size_t i = 1; i < found.size(); ++i) vb::Destroy(found[i]);
        T* first = found.front();
        _instance = first;
        if (!first->transform()->parent()) vb::DontDestroyOnLoad(first->gameObject());
        return first;
    }

    // Whether a live instance is known, without finding or creating one.
    static bool HasInstance() {
        std::lock_guard<std::recursive_mutex> lock(_lock);
        return static_cast<bool>(_instance);
    }

private:
    static inline vb::Ref<T> _instance{};
    static inline std::recursive_mutex _lock;
};

}  // namespace Brightloop
