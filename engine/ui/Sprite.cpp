/*
 * Ties a picture to a texture, either loaded by path through a cache or handed in directly, and
 * converts its pixel rectangle to texture coordinates. Reading serialized data goes through the
 * same cache as FromFile, so sprites of one path share a texture.
 */
#include "engine/ui/Sprite.h"

#include <map>

#include "engine/core/Application.h"
#include "engine/core/DataPath.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace vb {

namespace {
std::shared_ptr<Texture2D> LoadShared(const std::string& path) {
    // Weak references: a texture is freed with its last user, and the next request for the path
    // loads it again. A failed load is not remembered, so it is retried.
    static std::map<std::string, std::weak_ptr<Texture2D>> cache;
    if (auto t = cache[path].lock()) return t;
    std::string error;
    std::string file = DataPath::Join(Application::dataPath(), "", path, "", &error);
    if (file.empty()) {
        Log::Error("Sprite texture " + error);
        return nullptr;
    }
    auto t = Texture2D::Load(file);
    if (t) cache[path] = t;
    return t;
}
}  // namespace

Sprite Sprite::FromFile(const std::string& texturePath, Vector4 border) {
    Sprite s;
    s.texturePath = texturePath;
    s.texture = LoadShared(texturePath);
    s.border = border;
    return s;
}

Sprite Sprite::FromTexture(std::shared_ptr<Texture2D> texture, Vector4 border) {
    Sprite s;
    s.texture = std::move(texture);
    s.border = border;
    return s;
}

Rect Sprite::pixelRect() const {
    if (!texture) return {};
    if (rect.width > 0 && rect.height > 0) return rect;
    return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

Rect Sprite::uv() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    Rect p = pixelRect();
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // A rect of {32, 0, 64, 64} in a 128 x 128 texture gives {0.25, 0, 0.5, 0.5}.
    return {p.x / w, p.y / h, p.width / w, p.height / h};
}

void Sprite::Serialize(FieldIO& io) {
    io("texture", texturePath);
    Vector4 r{rect.x, rect.y, rect.width, rect.height};
    io("rect", r);
    rect = {r.x, r.y, r.z, r.w};
    io("border", border);
    io("pixelsPerUnit", pixelsPerUnit);
    // A sprite made by FromTexture has an empty path, so reading its data back leaves it without a
    // texture.
    if (io.reading()) texture = texturePath.empty() ? nullptr : LoadShared(texturePath);
}

}  // namespace vb
