#include "engine/render/WhitePoint.h"

#include <unordered_map>

namespace vb {

namespace {
// Never destroyed: fonts cached in statics forget their atlases' points at exit, in any order.
std::unordered_map<const Texture*, Vector2>& Points() {
    static auto* points = new std::unordered_map<const Texture*, Vector2>();
    return *points;
}
}  // namespace

void SetWhitePoint(const Texture* texture, Vector2 uv) { Points()[texture] = uv; }

void ForgetWhitePoint(const Texture* texture) { Points().erase(texture); }

const Vector2* WhitePointOf(const Texture* texture) {
    auto& points = Points();
    if (points.empty()) return nullptr;
    auto it = points.find(texture);
    return it == points.end() ? nullptr : &it->second;
}

}  // namespace vb
