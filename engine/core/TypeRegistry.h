#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"

namespace vb {

// Classes that scene, prefab and asset files name: components and configuration assets.
class TypeRegistry {
public:
    using ComponentFactory = std::function<std::unique_ptr<Component>()>;
    using AssetFactory = std::function<std::unique_ptr<DataAsset>()>;

    static bool RegisterComponent(const std::string& name, ComponentFactory factory);
    static bool RegisterAsset(const std::string& name, AssetFactory factory);
    static std::unique_ptr<Component> CreateComponent(const std::string& name);
    static std::unique_ptr<DataAsset> CreateAsset(const std::string& name);
    static bool HasComponent(const std::string& name);
    static bool HasAsset(const std::string& name);
    static std::vector<std::string> ComponentNames();
    static std::vector<std::string> AssetNames();
};

}  // namespace vb

// Makes a component class creatable by name from scene and prefab files. Use once, in its .cpp.
#define VB_COMPONENT(Class)                                                                    \
    static const bool vb_registered_component_##Class [[maybe_unused]] =                       \
        ::vb::TypeRegistry::RegisterComponent(#Class, [] { return std::make_unique<Class>(); })

// Makes a configuration asset class loadable by name from data/config. Use once, in its .cpp.
#define VB_ASSET(Class)                                                                        \
    static const bool vb_registered_asset_##Class [[maybe_unused]] =                           \
        ::vb::TypeRegistry::RegisterAsset(#Class, [] { return std::make_unique<Class>(); })
