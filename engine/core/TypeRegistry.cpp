/*
 * Maps class names to factories in two separate tables, one for components and one for assets. The
 * registration macros fill them during static initialisation, and loaders then create objects by
 * name.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

namespace vb {

namespace {
struct Registries {
    std::map<std::string, TypeRegistry::ComponentFactory> components;
    std::map<std::string, TypeRegistry::AssetFactory> assets;
};
// Built on first use: registrations run from static initialisers in any order.
Registries& R() {
    static Registries r;
    return r;
}
}  // namespace

// The first registration of a name wins: emplace leaves an existing entry alone and the result is
// false. The macros store that result in a static constant, whose initialisation is what makes the
// call run.
bool TypeRegistry::RegisterComponent(const std::string& name, ComponentFactory factory) {
    return R().components.emplace(name, std::move(factory)).second;
}

bool TypeRegistry::RegisterAsset(const std::string& name, AssetFactory factory) {
    return R().assets.emplace(name, std::move(factory)).second;
}

// Each call runs the factory, and the caller owns the result; an unknown name gives null.
std::unique_ptr<Component> TypeRegistry::CreateComponent(const std::string& name) {
    auto it = R().components.find(name);
    return it == R().components.end() ? nullptr : it->second();
}

std::unique_ptr<DataAsset> TypeRegistry::CreateAsset(const std::string& name) {
    auto it = R().assets.find(name);
    return it == R().assets.end() ? nullptr : it->second();
}

bool TypeRegistry::HasComponent(const std::string& name) { return R().components.count(name) > 0; }
bool TypeRegistry::HasAsset(const std::string& name) { return R().assets.count(name) > 0; }

// Names come out sorted, as the map keeps its keys in order, not in order of registration.
std::vector<std::string> TypeRegistry::ComponentNames() {
    std::vector<std::string> names;
    for (auto& [n, f] : R().components) names.push_back(n);
    return names;
}

std::vector<std::string> TypeRegistry::AssetNames() {
    std::vector<std::string> names;
    for (auto& [n, f] : R().assets) names.push_back(n);
    return names;
}

}  // namespace vb
