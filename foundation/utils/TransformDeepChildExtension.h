#pragma once
#include <string>

namespace vb {
class Transform;
}

namespace Pellow {

class TransformDeepChildExtension {
public:
    // Breadth first, the node itself first: the shallowest match wins, then the first in child order.
    // Inactive nodes are searched too. Logs an error and returns nothing when no node has the name.
    static vb::Transform* FindDeepChild(vb::Transform* aParent, const std::string& aName);
};

}  // namespace Pellow
