#pragma once
#include "engine/core/AssetDatabase.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "foundation/services/TypeNames.h"

namespace Pellow {

// A data-asset singleton: the first access loads every built-in asset of type T and keeps the first
// (in path order). While none is found, every access looks again and logs again.
template <class T> class SingletonScriptableObject : public vb::DataAsset {
public:
    static T* Instance() {
        if (!_instance) {
            auto all = vb::AssetDatabase::LoadAll<T>();
            _instance = all.empty() ? nullptr : all.front();
            if (!_instance)
                vb::Log::Error("[ScriptableSingleton] No instance of " + FullTypeName<T>() + " found!");
            else
                vb::Log::Info("[ScriptableSingleton] An instance of " + FullTypeName<T>() + " was found!");
        }
        return _instance.get();
    }

private:
    static inline vb::Ref<T> _instance{};
};

}  // namespace Pellow
