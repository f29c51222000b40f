#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <numeric>

#include "engine/render/Font.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Texture2D.h"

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
    // Only the innermost clip is needed, as PushClip has already cut it by those around it. A quad
    // under an empty clip is never stored, so quadCount() leaves it out.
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

namespace {

struct Box {
    float x0, y0, x1, y1;
    // Strict comparisons let boxes that only share an edge count as apart: 0..10 and 10..20 do not
    // overlap, so neighbouring tiles can still join runs.
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    void Encapsulate(const Box& o) {
        x0 = std::min(x0, o.x0);
        y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1);
        y1 = std::max(y1, o.y1);
    }
};

Box BoxOf(const SpriteBatch::Item& item) {
    const SpriteQuad& q = item.quad;
    Box b{q.corners[0].x, q.corners[0].y, q.corners[0].x, q.corners[0].y};
    for (const Vector2& c : q.corners) b.Encapsulate({c.x, c.y, c.x, c.y});
    // A quad wholly outside its clip gets an inverted box, with a minimum above its maximum. That
    // can only make a run's box too large, which costs a join but never changes the picture.
    if (item.clipped) {
        b.x0 = std::max(b.x0, item.clip.x);
        b.y0 = std::max(b.y0, item.clip.y);
        b.x1 = std::min(b.x1, item.clip.xMax());
        b.y1 = std::min(b.y1, item.clip.yMax());
    }
    return b;
}

// Order and grayscale are not compared, so one run can mix quads that differ in them.
bool SameDraw(const SpriteBatch::Item& a, const SpriteBatch::Item& b) {
    return a.texture == b.texture && a.clipped == b.clipped && (!a.clipped || a.clip == b.clip);
}

// All four corners must be transparent, since one visible corner fades across the quad.
bool Invisible(const SpriteBatch::Item& item) {
    for (const Color& c : item.quad.colors)
        if (c.a > 0) return false;
    return true;
}

// Shared by all batches, not kept per batch.
bool g_joinsRuns = true;

bool IsRectangle(const SpriteQuad& q) {
    return q.corners[0].y == q.corners[1].y && q.corners[1].x == q.corners[2].x && q.corners[2].y == q.corners[3].y &&
           q.corners[3].x == q.corners[0].x;
}

// Whether the quad paints every pixel of its box with a colour of its own, whatever lies under it:
// an unclipped axis-aligned rectangle, opaque at every corner, of an opaque texture (or none).
bool Covers(const SpriteBatch::Item& item) {
    if (item.clipped || !IsRectangle(item.quad)) return false;
    for (const Color& c : item.quad.colors)
        if (c.a < 1.0f) return false;
    if (!item.texture) return true;
    const auto* t = dynamic_cast<const Texture2D*>(item.texture);
    return t && t->opaque();
}

// Whether `inner`'s pixels all lie under `outer`: a rectangle shares its edges' pixels with a
// rectangle of the same edge; any other shape keeps a pixel's margin.
bool Within(const Box& inner, bool rectangle, const Box& outer) {
    const float m = rectangle ? 0.0f : 1.0f;
    return inner.x0 - m >= outer.x0 && inner.y0 - m >= outer.y0 && inner.x1 + m <= outer.x1 && inner.y1 + m <= outer.y1;
}

}  // namespace

void SpriteBatch::SetJoinsRuns(bool on) { g_joinsRuns = on; }
bool SpriteBatch::joinsRuns() { return g_joinsRuns; }

std::vector<size_t> SpriteBatch::DrawOrder() const {
    std::vector<size_t> idx;
    idx.reserve(_items.size());
    for (size_t i = 0; i < _items.size(); ++i)
        if (!g_joinsRuns || !Invisible(_items[i])) idx.push_back(i);
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return _items[a].order < _items[b].order; });
    // Quads wholly under an opaque one drawn after them change no pixel: left out. The few largest
    // covering boxes met so far, walking back from the last quad, keep this linear.
    if (g_joinsRuns) {
        constexpr size_t kCovers = 4;
        std::vector<Box> covers;
        std::vector<size_t> kept;
        kept.reserve(idx.size());
        for (auto it = idx.rbegin(); it != idx.rend(); ++it) {
            const Item& item = _items[*it];
            const Box box = BoxOf(item);
            const bool rectangle = IsRectangle(item.quad) && !item.clipped;  // a scissor rounds to whole pixels
            if (std::any_of(covers.begin(), covers.end(), [&](const Box& c) { return Within(box, rectangle, c); })) continue;
            kept.push_back(*it);
            if (!Covers(item)) continue;
            auto area = [](const Box& b) { return (b.x1 - b.x0) * (b.y1 - b.y0); };
            if (covers.size() < kCovers) {
                covers.push_back(box);
            } else {
                auto smallest = std::min_element(covers.begin(), covers.end(), [&](const Box& a, const Box& b) { return area(a) < area(b); });
                if (area(*smallest) < area(box)) *smallest = box;
            }
        }
        idx.assign(kept.rbegin(), kept.rend());
    }
    // Each quad joins the latest run of its texture and clip that nothing drawn since overlaps: a
    // quad is blended over only what lies under it, so drawing it earlier changes no pixel then,
    // and a run is one draw. How far back a quad looks is bounded to keep this linear.
    struct Run {
        std::vector<size_t> items;
        Box box;
    };
    const size_t kLookBack = g_joinsRuns ? 16 : 0;
    std::vector<Run> runs;
    for (size_t i : idx) {
        const Item& item = _items[i];
        const Box box = BoxOf(item);
        Run* into = nullptr;
        for (size_t back = 0; back < runs.size() && back < kLookBack; ++back) {
            Run& run = runs[runs.size() - 1 - back];
            if (SameDraw(_items[run.items.front()], item)) {
                into = &run;
                break;
            }
            if (run.box.Overlaps(box)) break;
        }
        if (!into) {
            runs.push_back({{}, box});
            into = &runs.back();
        }
        into->items.push_back(i);
        into->box.Encapsulate(box);
    }
    std::vector<size_t> order;
    order.reserve(idx.size());
    for (const Run& run : runs) order.insert(order.end(), run.items.begin(), run.items.end());
    return order;
}

// Clips and grayscale are reset too, so a clip left pushed does not carry over to quads added
// later.
void SpriteBatch::Clear() {
    _items.clear();
    _clips.clear();
    _grayscale = 0.0f;
}

}  // namespace vb
