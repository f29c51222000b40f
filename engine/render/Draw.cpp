/*
 * Records debug lines and labels in one shared state, drops them when their time is up, and hands
 * them over as a line mesh and as batched text. Every shape is broken down into Line calls, so
 * lifetime and colour are handled in one place. Changes to the lines set a dirty flag, and
 * LineMesh rebuilds its mesh only when that is set. Labels are measured and placed anew for each
 * camera.
 */
#include "engine/render/Draw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteBatch.h"

namespace vb {

namespace {
struct Timed {
    float expires;    // game time; < 0: this frame only
    int64_t frame;    // frame it was added in
};
struct LineItem {
    Vector3 a, b;
    Color color;
    Timed life;
};
struct LabelItem {
    Vector3 position;
    std::string text;
    Color color;
    Timed life;
};
struct State {
    std::vector<LineItem> lines;
    std::vector<LabelItem> labels;
    bool visible = true;
    // Starts true so that the first LineMesh call fills the new mesh.
    bool dirty = true;
    std::shared_ptr<Mesh> mesh;
};
State& S() {
    // Allocated once and never deleted, so it remains usable while other static objects are being
    // destroyed.
    static State* s = new State;
    return *s;
}
// A duration of 2 at game time 10 expires at 12; zero or a negative duration gives -1, the
// single-frame mark.
Timed Life(float duration) { return {duration > 0 ? Time::time() + duration : -1.0f, Time::frameCount()}; }
bool Expired(const Timed& t) {
    // An item added in frame 7 survives any Expire during frame 7 and goes at the first one in
    // frame 8.
    if (t.expires < 0) return t.frame < Time::frameCount();
    return Time::time() >= t.expires;
}
}  // namespace

void Draw::Line(const Vector3& from, const Vector3& to, const Color& color, float duration) {
    S().lines.push_back({from, to, color, Life(duration)});
    S().dirty = true;
}

void Draw::Ray(const Vector3& origin, const Vector3& direction, const Color& color, float duration) {
    Line(origin, origin + direction, color, duration);
}

// Draws three circles, one around each axis, and so records 72 lines per call.
void Draw::WireSphere(const Vector3& c, float r, const Color& color, float duration) {
    const int seg = 24;
    for (int axis = 0; axis < 3; ++axis)
        for (int i = 0; i < seg; ++i) {
            // Steps of 15 degrees; the last segment ends at a full turn, closing the circle.
            float a0 = 2 * Mathf::PI * i / seg, a1 = 2 * Mathf::PI * (i + 1) / seg;
            auto at = [&](float a) {
                float s = std::sin(a) * r, k = std::cos(a) * r;
                return axis == 0 ? Vector3(0, s, k) : axis == 1 ? Vector3(s, 0, k) : Vector3(s, k, 0);
            };
            Line(c + at(a0), c + at(a1), color, duration);
        }
}

void Draw::WireBox(const Vector3& c, const Vector3& size, const Color& color, float duration, const Quaternion& rot) {
    Vector3 h = size * 0.5f;
    // Bits 0, 1 and 2 of i choose the positive side on x, y and z: corner 5 is (+x, -y, +z) before
    // rotation.
    auto corner = [&](int i) {
        Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        return c + rot * local;
    };
    // Going only from a clear bit to a set one records each of the 12 edges once: corner 0 starts
    // three, corner 7 none.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) Line(corner(i), corner(i | bit), color, duration);
}

void Draw::Label(const Vector3& position, const std::string& text, const Color& color, float duration) {
    // The dirty flag stays as it is, since the mesh holds only lines.
    S().labels.push_back({position, text, color, Life(duration)});
}

bool Draw::visible() { return S().visible; }
void Draw::SetVisible(bool v) { S().visible = v; }
int Draw::lineCount() { return static_cast<int>(S().lines.size()); }
int Draw::labelCount() { return static_cast<int>(S().labels.size()); }

void Draw::Clear() {
    S().lines.clear();
    S().labels.clear();
    S().dirty = true;
}

void Draw::Expire() {
    auto& s = S();
    size_t before = s.lines.size();
    s.lines.erase(std::remove_if(s.lines.begin(), s.lines.end(), [](auto& l) { return Expired(l.life); }), s.lines.end());
    s.labels.erase(std::remove_if(s.labels.begin(), s.labels.end(), [](auto& l) { return Expired(l.life); }),
                   s.labels.end());
    // Expiry can only remove lines, so an equal count means the mesh is still current.
    if (s.lines.size() != before) s.dirty = true;
}

// The state keeps ownership and reuses the same mesh object, so its contents change on a later
// rebuild.
Mesh* Draw::LineMesh() {
    auto& s = S();
    if (!s.mesh) {
        s.mesh = std::make_shared<Mesh>();
        s.mesh->SetName("debug lines");
    }
    if (s.dirty) {
        std::vector<Vector3> v;
        std::vector<Color> c;
        std::vector<int> idx;
        for (auto& l : s.lines) {
            // Indices are taken before the vertices are added. Lines share no vertices, so the
            // third line uses 4 and 5 and keeps its own colour.
            idx.push_back(static_cast<int>(v.size()));
            idx.push_back(static_cast<int>(v.size()) + 1);
            v.push_back(l.a);
            v.push_back(l.b);
            c.push_back(l.color);
            c.push_back(l.color);
        }
        s.mesh->Clear();
        s.mesh->SetVertices(std::move(v));
        s.mesh->SetColors(std::move(c));
        s.mesh->SetIndices(std::move(idx), MeshTopology::Lines);
        s.dirty = false;
    }
    return s.mesh.get();
}

void Draw::AddLabels(const Camera& camera, SpriteBatch& batch) {
    auto font = Font::Default(16);
    if (!font) return;
    for (auto& l : S().labels) {
        Vector3 p = camera.WorldToScreenPoint(l.position);
        if (p.z <= 0) continue;  // behind the camera
        // The text is centred on the point: with a screen 1080 high, p.y = 100 and text 20 high,
        // the top lands at 1080 - 100 - 10 = 970.
        Vector2 size = font->MeasureText(l.text);
        // Screen points count from the bottom; sprite batches from the top.
        Vector2 topLeft(std::round(p.x - size.x * 0.5f), std::round(Screen::height() - p.y - size.y * 0.5f));
        font->DrawText(batch, l.text, topLeft, l.color);
    }
}

}  // namespace vb
