/*
 * Draws a sprite or a plain coloured rectangle as quads in the context's batch. Draw works out the
 * rectangle, texture and uv area, fits them to the sprite's proportions if asked, and then takes
 * one of several paths: nine quads for a bordered sprite, one cut quad for a straight fill, a fan
 * of triangles for a radial fill, or one full quad. A type whose conditions are not met falls
 * through to the full quad. RadialFan is plain geometry without drawing state.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace vb {

VB_COMPONENT(Image);

void Image::Serialize(FieldIO& io) {
    Graphic::Serialize(io);
    io("sprite", _sprite);
    io("imageType", _type);  // "type" names the component in scene files
    io("fillMethod", _fillMethod);
    io("fillOrigin", _fillOrigin);
    io("fillClockwise", _fillClockwise);
    io("fillAmount", _fillAmount);
    io("preserveAspect", _preserveAspect);
    io("pixelsPerUnitMultiplier", _ppuMultiplier);
}

// Pixels are scaled by 100 / pixelsPerUnit: a sprite 64 pixels wide is 64 units at 100 and 32 at
// 200. Without a valid sprite the image asks for no space.
float Image::preferredWidth() const { return _sprite.valid() ? _sprite.pixelRect().width * 100.0f / _sprite.pixelsPerUnit : 0; }
float Image::preferredHeight() const { return _sprite.valid() ? _sprite.pixelRect().height * 100.0f / _sprite.pixelsPerUnit : 0; }

// Cuts the sweep at every corner it passes and builds one triangle from the centre per piece. An
// amount of 0 or an empty rectangle gives no points, which also keeps edgePoint from dividing by
// zero.
std::vector<Vector2> Image::RadialFan(const Rect& r, float amount, int origin, bool clockwise) {
    std::vector<Vector2> tris;
    amount = Mathf::Clamp01(amount);
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return tris;
    Vector2 c = r.center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // Angles in degrees, counter-clockwise from +x; the origins bottom, right, top, left.
    const float starts[4] = {270, 0, 90, 180};
    float start = starts[std::clamp(origin, 0, 3)];
    float dir = clockwise ? -1.0f : 1.0f;
    float sweep = amount * 360.0f;
    // Stretches the unit direction until it meets the nearer side. With half sizes 50 and 25, an
    // angle of 45 degrees gives the centre plus (25, 25), a point on the top edge.
    auto edgePoint = [&](float deg) {
        float a = deg * Mathf::Deg2Rad;
        float x = std::cos(a), y = std::sin(a);
        float s = 1.0f / std::max(std::fabs(x) / hw, std::fabs(y) / hh);
        return Vector2{c.x + x * s, c.y + y * s};
    };
    // Angles are kept as distances from the start in the sweep's direction, so sorting works for
    // both directions and across 360 degrees.
    std::vector<float> angles{0};
    float cornerAngle = std::atan2(hh, hw) * Mathf::Rad2Deg;
    float corners[4] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
    for (float k : corners) {
        // Distance along the sweep from the start to this corner.
        float d = Mathf::Repeat((k - start) * dir, 360.0f);
        // Corners at exactly the start or the end are left out, as both are in the list anyway. In
        // a square, a clockwise quarter from the bottom has corner distances 225, 135, 45 and 315;
        // only 45 lies within the sweep of 90, which gives two triangles.
        if (d > 0 && d < sweep) angles.push_back(d);
    }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        tris.push_back(c);
        tris.push_back(edgePoint(start + dir * angles[i]));
        tris.push_back(edgePoint(start + dir * angles[i + 1]));
    }
    return tris;
}

void Image::Draw(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // Without a sprite the white texture is used, so the quad shows the colour alone.
    const Texture* tex = _sprite.valid() ? static_cast<const Texture*>(_sprite.texture.get()) : Texture2D::white().get();
    Rect uv = _sprite.valid() ? _sprite.uv() : Rect(0, 0, 1, 1);
    Color color = DrawColor(ctx);
    if (color.a <= 0) return;

    // Only the local copy of the rectangle shrinks, and the pivot divides the space left over: a
    // square sprite in 200 by 100 becomes 100 wide and moves 50 to the right at pivot 0.5. Sliced
    // images are left out and fill the whole rectangle.
    if (_preserveAspect && _sprite.valid() && _type != Type::Sliced) {
        Rect p = _sprite.pixelRect();
        float aspect = p.width / p.height;
        Vector2 pivot = rt->pivot();
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }

    if (_type == Type::Sliced && _sprite.valid() && _sprite.border != Vector4{}) {
        Rect px = _sprite.pixelRect();
        // Converts border pixels to interface units. A multiplier of 2 halves the drawn border;
        // zero or less counts as 1.
        float unit = 100.0f / _sprite.pixelsPerUnit * (_ppuMultiplier > 0 ? 1.0f / _ppuMultiplier : 1.0f);
        // The border's x, y, z and w are left, bottom, right and top.
        float bl = _sprite.border.x * unit, bb = _sprite.border.y * unit, br = _sprite.border.z * unit,
              bt = _sprite.border.w * unit;
        // Borders larger than the rectangle shrink together.
        float sx = bl + br > r.width ? r.width / (bl + br) : 1.0f;
        // Borders of 30 and 30 in a height of 40 are scaled by 2/3 to 20 each, which leaves the
        // middle row with no height.
        float sy = bb + bt > r.height ? r.height / (bb + bt) : 1.0f;
        bl *= sx;
        br *= sx;
        bb *= sy;
        bt *= sy;
        float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
        float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
        float tw = static_cast<float>(_sprite.texture->width()), th = static_cast<float>(_sprite.texture->height());
        // The cuts in the texture use the unscaled border pixels, so a shrunken border still shows
        // its whole picture, only smaller.
        float us[4] = {uv.xMin(), uv.xMin() + _sprite.border.x / tw, uv.xMax() - _sprite.border.z / tw, uv.xMax()};
        float vs[4] = {uv.yMin(), uv.yMin() + _sprite.border.y / th, uv.yMax() - _sprite.border.w / th, uv.yMax()};
        (void)px;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                DrawQuad(ctx, tex, Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                         Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), color);
        return;
    }

    if (_type == Type::Filled && _fillAmount < 1.0f) {
        if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
            int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
            // Only origin 1 fills from the right or top; other values start at the left or bottom.
            bool fromEnd = _fillOrigin == 1;
            Rect fr = r, fu = uv;
            if (axis == 0) {
                // Rectangle and uv area are cut by the same fraction, so the sprite is uncovered
                // rather than squeezed. At 0.25 a width of 200 shows 50 units, starting at 150
                // when filled from the end.
                float w = r.width * _fillAmount, uw = uv.width * _fillAmount;
                if (fromEnd) {
                    fr.x = r.xMax() - w;
                    fu.x = uv.xMax() - uw;
                }
                fr.width = w;
                fu.width = uw;
            } else {
                float h = r.height * _fillAmount, uh = uv.height * _fillAmount;
                if (fromEnd) {
                    fr.y = r.yMax() - h;
                    fu.y = uv.yMax() - uh;
                }
                fr.height = h;
                fu.height = uh;
            }
            DrawQuad(ctx, tex, fr, fu, color);
            return;
        }
        auto tris = RadialFan(r, _fillAmount, _fillOrigin, _fillClockwise);
        Transform* t = transform();
        // Maps a point's relative place in the rectangle to the same place in the uv area, so the
        // sprite stays still as the fan grows.
        auto toUv = [&](Vector2 p) {
            return Vector2{uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height};
        };
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            SpriteQuad q;
            // The batch takes quads, so the triangle's last point is repeated and the fourth
            // corner adds no area.
            Vector2 pts[4] = {tris[i], tris[i + 1], tris[i + 2], tris[i + 2]};
            for (int k = 0; k < 4; ++k) {
                // The fan's points are local to the rectangle; they go through the transform first
                // and then to the draw target.
                q.corners[k] = ctx.ToTarget(t->TransformPoint({pts[k].x, pts[k].y, 0}));
                q.uvs[k] = toUv(pts[k]);
                q.colors[k] = color;
            }
            ctx.batch->DrawQuad(tex, q, ctx.order);
        }
        return;
    }
    DrawQuad(ctx, tex, r, uv, color);
}

}  // namespace vb
