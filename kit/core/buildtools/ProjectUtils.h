#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Brightloop {

class ProjectUtils {
public:
    // The game draws with the engine's own pipeline; no other render pipeline is configured.
    static bool IsProjectBuiltInRenderPipeline() { return true; }
    // A new instance of every registered component class that is a T, in registration order.
    template <class T> static std::vector<std::unique_ptr<T>> GetEnumerableOfType() {
        std::vector<std::unique_ptr<T>> out;
        for (const std::string& name : vb::TypeRegistry::ComponentNames()) {
            std::unique_ptr<vb::Component> made = vb::TypeRegistry::CreateComponent(name);
            if (dynamic_cast<T*>(made.get())) out.emplace_back(static_cast<T*>(made.release()));
        }
        return out;
    }
};

}  // namespace Brightloop
