#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb {

class Camera;
class Mesh;
class SpriteBatch;

// Immediate-mode world lines and labels for design aids and debugging, drawn by every camera and
// kept for their duration in game seconds (0: this frame only). Recorded also headless.
class Draw {
public:
    static void Line(const Vector3& from, const Vector3& to, const Color& color = Color::white(), float duration = 0.0f);
    static void Ray(const Vector3& origin, const Vector3& direction, const Color& color = Color::white(),
                    float duration = 0.0f);
    static void WireSphere(const Vector3& center, float radius, const Color& color = Color::white(), float duration = 0.0f);
    static void WireBox(const Vector3& center, const Vector3& size, const Color& color = Color::white(),
                        float duration = 0.0f, const Quaternion& rotation = Quaternion::identity());
    // Text at a world position, drawn facing the screen over the main camera's view.
    static void Label(const Vector3& position, const std::string& text, const Color& color = Color::white(),
                      float duration = 0.0f);

    // Whether cameras draw them (they are recorded either way).
    static bool visible();
    static void SetVisible(bool visible);
    static int lineCount();
    static int labelCount();
    static void Clear();

    // Renderer internals: drop what has expired (start of frame); the lines as one mesh;
    // the labels into a batch for a camera's view.
    static void Expire();
    static Mesh* LineMesh();
    static void AddLabels(const Camera& camera, SpriteBatch& batch);
};

}  // namespace vb
