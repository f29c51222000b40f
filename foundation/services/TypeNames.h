#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace Pellow {

// The class name with its namespaces ("Pellow::LoadingController").
template <class T> std::string FullTypeName() {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : typeid(T).name();
    std::free(demangled);
    return name;
}

// The class name alone ("LoadingController").
template <class T> std::string ShortTypeName() {
    std::string full = FullTypeName<T>();
    auto pos = full.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

}  // namespace Pellow
