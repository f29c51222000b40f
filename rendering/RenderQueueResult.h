#pragma once
#include <memory>

#include "engine/render/Texture2D.h"

namespace Pellow {

// What an icon request gets back: whether it rendered, and the still image.
struct RenderQueueResult {
    bool Success = false;
    std::shared_ptr<vb::Texture2D> Texture;

    RenderQueueResult() = default;
    RenderQueueResult(bool success, std::shared_ptr<vb::Texture2D> texture)
        : Success(success), Texture(std::move(texture)) {}
};

}  // namespace Pellow
