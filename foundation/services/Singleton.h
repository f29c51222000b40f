#pragma once
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "foundation/services/TypeNames.h"

namespace Pellow {

// A self-creating scene singleton: the first access finds the live component of type T, or creates
// an object that carries one and survives scene loads. Once any instance of T has been destroyed
// (normally at quit), the accessor answers nothing for the rest of the process.
// Derived classes that override OnDestroy must call Singleton<T>::OnDestroy.
template <class T> class Singleton : public vb::Component {
public:
    static T* Instance() {
        if (applicationIsQuitting) {
            vb::Log::Warning("[Singleton] Instance '" + FullTypeName<T>() +
                             "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(_lock);
        if (!_instance) {
            auto live = vb::GameObject::FindObjectsOfType<T>();
            _instance = live.empty() ? nullptr : live.front();
            if (live.size() > 1) {
                vb::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopenning the scene might fix it.");
            } else if (live.empty()) {
                vb::GameObject* go = vb::GameObject::Create("~" + FullTypeName<T>());
                _instance = go->AddComponent<T>();
                vb::DontDestroyOnLoad(go);
                vb::Log::Info("[Singleton] An instance of " + FullTypeName<T>() + " is needed in the scene, so '" +
                              go->name() + " (GameObject)' was created with DontDestroyOnLoad.");
            } else {
                vb::Log::Info("[Singleton] Using instance already created: " + _instance->gameObject()->name());
            }
        }
        return _instance.get();
    }

    void OnDestroy() override { applicationIsQuitting = true; }

    // Tests only: forget that an instance was destroyed.
    static void ResetForTests() {
        applicationIsQuitting = false;
        _instance = nullptr;
    }

protected:
    static inline bool applicationIsQuitting = false;

private:
    static inline vb::Ref<T> _instance{};
    static inline std::mutex _lock;
};

}  // namespace Pellow
