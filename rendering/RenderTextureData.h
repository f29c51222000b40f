#pragma once
#include <memory>

#include "engine/render/RenderTexture.h"
#include "rendering/RenderTextureQuality.h"

namespace Pellow {

// One texture of the render-texture pool: its size, the texture, and the quality it was made for.
struct RenderTextureData {
    int Width = 0;
    int Height = 0;
    std::shared_ptr<vb::RenderTexture> RenderTexture;
    RenderTextureQuality RenderTextureQualityLevel = RenderTextureQuality::None;
};

}  // namespace Pellow
