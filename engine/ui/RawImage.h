#pragma once
#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace vb {

class Texture;

// Draws a whole texture (or part of it, by uv rectangle) over its rectangle: render textures that a
// camera draws into, video frames. Without a texture it draws nothing.
class RawImage : public Graphic {
public:
    void Serialize(FieldIO& io) override;
    void Draw(UIDrawContext& context) override;

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
    Rect uvRect() const { return _uvRect; }
    void SetUVRect(Rect uv) { _uvRect = uv; }

private:
    std::shared_ptr<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

}  // namespace vb
