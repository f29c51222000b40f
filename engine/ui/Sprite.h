#pragma once
#include <memory>
#include <string>

#include "engine/core/FieldIO.h"
#include "engine/math/Vector4.h"
#include "engine/render/Rect.h"

namespace vb {

class Texture2D;

// A picture for an Image: part of a texture (pixels from its bottom-left corner; the whole texture
// when the rect is empty) and the border that sliced images keep unstretched (left, bottom, right,
// top, in pixels). One texture pixel is one interface unit at 100 pixels per unit.
struct Sprite {
    std::string texturePath;  // under the data folder, e.g. "ui/button.png"
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector4 border;
    float pixelsPerUnit = 100.0f;

    // Loads the texture of a file under the data folder (shared between sprites of the same file).
    static Sprite FromFile(const std::string& texturePath, Vector4 border = {});
    static Sprite FromTexture(std::shared_ptr<Texture2D> texture, Vector4 border = {});

    bool valid() const { return texture != nullptr; }
    // The rectangle in pixels (the whole texture when rect is empty).
    Rect pixelRect() const;
    // The rectangle as texture coordinates (0..1, y up).
    Rect uv() const;

    void Serialize(FieldIO& io);
};

}  // namespace vb
