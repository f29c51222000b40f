#pragma once

namespace vb {
class Transform;
}

namespace Pellow {

class TransformUtils {
public:
    // Destroys every child object, last first; the objects go at the end of the frame.
    static void DestoryAllChildren(vb::Transform* transform);
};

}  // namespace Pellow
