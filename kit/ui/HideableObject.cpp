/*
 * Derives ids from a component's dynamic type, so a subclass gets its own id without declaring
 * one.
 */
#include "kit/ui/HideableObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Brightloop {

std::string HideableObject::TypeName() const { return TypeNameOf(*this); }

std::string TypeNameOf(const vb::Component& component) {
    const char* raw = typeid(component).name();
    int status = 0;
    // The demangler allocates with malloc, hence free as the deleter. If it fails, the raw name is
    // used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : raw;
    size_t colon = name.rfind("::");
    // "Brightloop::Popup" has its last "::" at index 10, so the text from 12 on is "Popup".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace Brightloop
