/*
 * Gives each object an id and a shared life record, and keeps a map from id to live object. The
 * base constructor fills in both and the base destructor clears both, so handles and id lookups
 * stop finding an object together.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>
#include <unordered_map>

namespace vb {

namespace {
int64_t g_nextInstanceId = 1;
// Function-local, so the map exists before the first object registers, even one built during
// static initialisation.
std::unordered_map<int64_t, Object*>& Registry() {
    static std::unordered_map<int64_t, Object*> registry;
    return registry;
}
}  // namespace

Object::Object() : _instanceId(g_nextInstanceId++), _life(std::make_shared<ObjectLife>()) {
    _life->object = this;
    Registry()[_instanceId] = this;
}

// Runs after the derived destructors, so handles and lookups still find the object while those
// run.
Object::~Object() {
    _life->object = nullptr;
    Registry().erase(_instanceId);
}

std::string Object::TypeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string full = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    // Drop namespaces: registries know classes by their short name.
    auto pos = full.rfind("::");
    // "vb::GameObject" has its last "::" at 2, so the name starts at 4: "GameObject".
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

Object* Object::FindByInstanceID(int64_t id) {
    auto it = Registry().find(id);
    return it == Registry().end() ? nullptr : it->second;
}

}  // namespace vb
