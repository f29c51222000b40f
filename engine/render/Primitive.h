#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace vb {

class GameObject;
class Scene;

// Builds objects showing a built-in shape.
class Primitive {
public:
    // An object named after the shape with a MeshFilter and a MeshRenderer (a "Standard" material of
    // the colour); no collider (add one from the physics module when needed).
    static GameObject* Create(PrimitiveType type, const Color& color = Color::white(), Scene* scene = nullptr);
};

}  // namespace vb
