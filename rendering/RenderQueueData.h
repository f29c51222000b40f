#pragma once
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "rendering/RenderQueueResult.h"

namespace Pellow {

class CameraConfig;

// One icon request: the object to render (copied, never touched), how to frame it, and who to tell.
struct RenderQueueData {
    vb::Ref<vb::GameObject> Item;
    const ::Pellow::CameraConfig* CameraConfig = nullptr;
    std::function<void(const RenderQueueResult&)> Callback;

    RenderQueueData() = default;
    RenderQueueData(vb::GameObject* item, const ::Pellow::CameraConfig* cameraConfig,
                    std::function<void(const RenderQueueResult&)> callback)
        : Item(item), CameraConfig(cameraConfig), Callback(std::move(callback)) {}
};

}  // namespace Pellow
