#pragma once

namespace vb {
class GameObject;
}

namespace Pellow {

class Common {
public:
    // Gives the object and every descendant, inactive ones included, the layer.
    static void SetLayerRecursively(vb::GameObject* obj, int newLayer);
};

}  // namespace Pellow
