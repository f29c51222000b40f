#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"
#include "engine/ui/UIDrawContext.h"

namespace vb {

class Canvas;
class Texture;
class RectTransform;

// Something an interface canvas draws (an image, a text) and that pointer raycasts can hit.
class Graphic : public Component {
public:
    void Awake() override;
    void Serialize(FieldIO& io) override;

    Color color() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    // Multiplies the colour; controls tint their target graphic through it.
    Color tint() const { return _tint; }
    void SetTint(const Color& c) { _tint = c; }
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool r) { _raycastTarget = r; }

    RectTransform* rectTransform() const;
    // The root canvas this graphic draws on (nothing outside a canvas).
    Canvas* canvas() const;

    // Whether a screen point hits this graphic (inside its rectangle).
    virtual bool Raycast(Vector2 screenPoint) const;
    // Adds the graphic's quads to the context's batch.
    virtual void Draw(UIDrawContext& context) = 0;

protected:
    // Adds the quad of a rectangle in local units, with the texture's uv rectangle, to the batch.
    void DrawQuad(UIDrawContext& ctx, const Texture* tex, Rect local, Rect uv, const Color& color);
    Color DrawColor(const UIDrawContext& context) const {
        Color c = _color * _tint;
        c.a *= context.alpha;
        return c;
    }

    Color _color = Color::white();
    Color _tint = Color::white();
    bool _raycastTarget = true;
};

}  // namespace vb
