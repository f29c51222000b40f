#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace vb {

enum class RenderTextureFormat { ARGB32, RGB565, Depth };

// An image cameras draw into and materials sample. Its storage lives in the backend: Create()
// allocates it (drawing into or sampling an uncreated texture creates it), Release() frees it and
// keeps the object, so the next use creates it again. Changing the size releases it.
// Destroy() ends the texture for good while others may still share the object: its storage is freed,
// every handle (vb::Ref) to it reads as nothing, it is never created again, samples read black, and a
// camera drawing into it draws nothing.
// Depth of 24 or 32 bits comes with an 8-bit stencil (24 bits of depth and 8 of stencil in one word),
// except on a texture whose depth is readable at 32 bits; 16 bits have no stencil.
// (hasStencil says which.)
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    int depth() const { return _depthBits; }
    RenderTextureFormat format() const { return _format; }
    void SetSize(int width, int height);
    void SetDepth(int depthBits);
    void SetFormat(RenderTextureFormat format);
    // Whether shaders can sample the depth buffer (an image effect reading the camera's depth); off by
    // default. Changing it releases the texture.
    bool depthReadable() const { return _depthReadable; }
    bool hasStencil() const { return _depthBits > 16 && (!_depthReadable || _depthBits <= 24); }
    void SetDepthReadable(bool readable);

    bool Create();
    void Release();
    bool IsCreated() const;
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }
    // Whether `texture` is there and not destroyed.
    static bool Usable(const RenderTexture* texture) { return texture && !texture->_destroyed; }

    // A texture of that description from a pool, or a new one; give it back with ReleaseTemporary.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 24,
                                                       RenderTextureFormat format = RenderTextureFormat::ARGB32,
                                                       bool depthReadable = false);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    static void ClearTemporaryPool();

    // The pixels as RGBA bytes, rows bottom first; false with the null backend or when not created.
    bool ReadPixels(std::vector<uint8_t>& rgba) const;
    // One pixel (x right, y up from the bottom); black when it cannot be read.
    Color ReadPixel(int x, int y) const;

private:
    int _depthBits;
    RenderTextureFormat _format;
    bool _depthReadable = false;
    bool _created = false;
    bool _destroyed = false;
    int _backendGeneration = 0;
};

}  // namespace vb
