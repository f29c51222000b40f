#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <numeric>

#include "engine/render/Font.h"
#include "engine/render/GeometryUtility.h"

namespace vb {

SpriteQuad SpriteQuad::FromRect(const Rect& r, const Rect& uv, const Color& color) {
    SpriteQuad q;
    q.corners[0] = {r.x, r.y};
    q.corners[1] = {r.xMax(), r.y};
    q.corners[2] = {r.xMax(), r.yMax()};
    q.corners[3] = {r.x, r.yMax()};
    // The top of the screen rectangle shows the top of the texture rectangle.
    q.uvs[0] = {uv.x, uv.yMax()};
    q.uvs[1] = {uv.xMax(), uv.yMax()};
    q.uvs[2] = {uv.xMax(), uv.y};
    q.uvs[3] = {uv.x, uv.y};
    for (auto& c : q.colors) c = color;
    return q;
}

SpriteBatch& SpriteBatch::Overlay() {
    static SpriteBatch batch;
    return batch;
}

void SpriteBatch::Draw(const Texture* texture, const Rect& rect, const Rect& uv, const Color& color, int order) {
    DrawQuad(texture, SpriteQuad::FromRect(rect, uv, color), order);
}

void SpriteBatch::DrawQuad(const Texture* texture, const SpriteQuad& quad, int order) {
    Item item;
    item.texture = texture;
    item.quad = quad;
    item.order = order;
    item.grayscale = _grayscale;
    if (!_clips.empty()) {
        item.clipped = true;
        item.clip = _clips.back();
        if (item.clip.width <= 0 || item.clip.height <= 0) return;  // clipped away entirely
    }
    _items.push_back(item);
}

void SpriteBatch::DrawText(const Font& font, std::string_view utf8, Vector2 topLeft, const Color& color, int order,
                           float scale) {
    font.DrawText(*this, utf8, topLeft, color, order, scale);
}

void SpriteBatch::PushClip(const Rect& r) {
    _clips.push_back(_clips.empty() ? r : GeometryUtility::Intersect(_clips.back(), r));
}

void SpriteBatch::PopClip() {
    if (!_clips.empty()) _clips.pop_back();
}

std::vector<size_t> SpriteBatch::DrawOrder() const {
    std::vector<size_t> idx(_items.size());
    std::iota(idx.begin(), idx.end(), size_t{0});
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return _items[a].order < _items[b].order; });
    return idx;
}

void SpriteBatch::Clear() {
    _items.clear();
    _clips.clear();
    _grayscale = 0.0f;
}

}  // namespace vb
