#pragma once
#include <deque>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "rendering/RenderQueueData.h"

namespace vb {
class GameObject;
class RenderTexture;
class Transform;
}  // namespace vb

namespace Pellow {

class CameraConfig;
class CameraController;

// Renders objects off screen into still images, one request a frame in the order asked: a copy of the
// object is placed under the item holder, the render camera frames it (around the head of a figure
// found under the queue, else the copy) and draws once into the queue's texture, which is read back
// into a 2D image for the request's callback. The holder of the set-up is hidden while idle.
// Registered as a service while it lives.
class IconRenderQueue : public vb::Component {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;

    // True while any request waits.
    bool IsRendering() const { return !_queue.empty(); }
    void RenderObject(vb::GameObject* object, const CameraConfig* cameraConfig,
                      std::function<void(const RenderQueueResult&)> result);
    size_t PendingRequests() const { return _queue.size(); }

    // The set-up (normally from the scene).
    void SetUp(vb::GameObject* holder, vb::Transform* itemHolder, CameraController* renderCamera, int width, int height);
    const std::shared_ptr<vb::RenderTexture>& RenderTarget() const { return _renderTexture; }

private:
    void Render(const RenderQueueData& request);
    void PlaceCamera(const vb::Vector3& target, const CameraConfig* config);
    void MakeTarget();

    vb::Ref<vb::GameObject> _holder;
    vb::Ref<vb::Transform> _itemHolder;
    vb::Ref<CameraController> _renderCamera;
    int _renderTextureWidth = 256;
    int _renderTextureHeight = 256;
    std::shared_ptr<vb::RenderTexture> _renderTexture;
    std::deque<RenderQueueData> _queue;
    bool _rendering = false;
};

}  // namespace Pellow
