#pragma once
#include <cstdint>

#include "engine/core/Object.h"

namespace vb {

class RenderBackend;

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

// Something a material or a sprite batch can sample: a Texture2D or a RenderTexture. Textures are
// shared (std::shared_ptr) between the materials that use them; the renderer uploads them on first use.
class Texture : public Object {
public:
    int width() const { return _width; }
    int height() const { return _height; }
    FilterMode filterMode() const { return _filterMode; }
    void SetFilterMode(FilterMode mode);
    TextureWrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(TextureWrapMode mode);

    // Grows whenever pixels or sampling state change, so the backend knows to upload again.
    uint64_t version() const { return _version; }

protected:
    void Touch() { ++_version; }
    int _width = 0;
    int _height = 0;
    FilterMode _filterMode = FilterMode::Bilinear;
    TextureWrapMode _wrapMode = TextureWrapMode::Repeat;

private:
    uint64_t _version = 1;
};

}  // namespace vb
