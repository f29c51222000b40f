/*
 * Tracks an image whose storage belongs to the current backend. Changing the size, depth, format
 * or depth readability frees the storage and records the new value, and a later Create() allocates
 * again. Creation is tied to the backend generation, so replacing the backend makes existing
 * textures read as uncreated without visiting them. A pool of free textures, matched by exact
 * description, serves GetTemporary and ReleaseTemporary.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace vb {

namespace {
struct Pool {
    std::vector<std::shared_ptr<RenderTexture>> free;
};
Pool& P() {
    static Pool* p = new Pool;  // outlives every static texture user
    return *p;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : _depthBits(depthBits), _format(format) {
    // Sizes are raised to at least 1, so a request for 0 x 0 makes a 1 x 1 texture.
    _width = std::max(1, width);
    _height = std::max(1, height);
    _wrapMode = TextureWrapMode::Clamp;
    SetName(std::to_string(_width) + "x" + std::to_string(_height));
}

RenderTexture::~RenderTexture() { Renderer::ForgetResource(GetInstanceID()); }

void RenderTexture::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == _width && height == _height) return;
    // Released before the new size is stored, so the backend still sees the size the storage was
    // made with.
    Release();
    _width = width;
    _height = height;
    Touch();
}

void RenderTexture::SetDepth(int depthBits) {
    if (depthBits == _depthBits) return;
    Release();
    _depthBits = depthBits;
}

void RenderTexture::SetFormat(RenderTextureFormat format) {
    if (format == _format) return;
    Release();
    _format = format;
}

void RenderTexture::SetDepthReadable(bool readable) {
    if (readable == _depthReadable) return;
    Release();
    _depthReadable = readable;
}

bool RenderTexture::Create() {
    if (_destroyed) return false;
    if (IsCreated()) return true;
    // A failure leaves _created false, so the next Create() tries again.
    _created = Renderer::backend().CreateTarget(*this);
    _backendGeneration = Renderer::backendGeneration();
    Touch();
    return _created;
}

void RenderTexture::Release() {
    // After a backend change IsCreated() is false, so the new backend is not asked to free storage
    // it never made.
    if (IsCreated()) Renderer::backend().ReleaseTarget(*this);
    _created = false;
}

void RenderTexture::Destroy() {
    if (_destroyed) return;
    Release();
    _destroyed = true;
    // Handles read as nothing from now on, although sharers may keep the object a while.
    life()->object = nullptr;
}

bool RenderTexture::IsCreated() const { return _created && _backendGeneration == Renderer::backendGeneration(); }

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits,
                                                           RenderTextureFormat format, bool depthReadable) {
    auto& free = P().free;
    for (auto it = free.begin(); it != free.end(); ++it) {
        auto& t = *it;
        if (t->width() == width && t->height() == height && t->depth() == depthBits && t->format() == format &&
            t->depthReadable() == depthReadable) {
            // Copied before the erase, since t refers to the pool's own pointer, which the erase
            // removes. Nothing here clears the texture, so a caller should not count on blank
            // contents.
            auto found = t;
            free.erase(it);
            return found;
        }
    }
    auto made = std::make_shared<RenderTexture>(width, height, depthBits, format);
    made->SetDepthReadable(depthReadable);
    return made;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    // Null, destroyed and already pooled textures are ignored; pooling one twice would let two
    // GetTemporary calls hand out the same image.
    if (texture && !texture->IsDestroyed() && std::find(P().free.begin(), P().free.end(), texture) == P().free.end()) P().free.push_back(texture);
}

void RenderTexture::ClearTemporaryPool() { P().free.clear(); }

bool RenderTexture::ReadPixels(std::vector<uint8_t>& rgba) const {
    if (!IsCreated()) return false;
    return Renderer::backend().ReadPixels(this, 0, 0, _width, _height, rgba);
}

Color RenderTexture::ReadPixel(int x, int y) const {
    std::vector<uint8_t> px;
    if (!IsCreated() || !Renderer::backend().ReadPixels(this, x, y, 1, 1, px) || px.size() < 4) return Color::black();
    return Color::FromBytes(px[0], px[1], px[2], px[3]);
}

}  // namespace vb
