/*
 * Works through icon requests with one camera and one reused render texture. RenderObject only
 * appends; Update hands the front request to Render, which finishes it within the same call,
 * callback included. The texture must exist by then: Awake makes it and SetUp replaces it.
 */
#include "rendering/IconRenderQueue.h"

#include "character/HumanoidOutfit.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "foundation/config/CameraConfig.h"
#include "foundation/services/Service.h"
#include "rendering/cameras/CameraController.h"

namespace Pellow {

VB_COMPONENT(IconRenderQueue);

using ServiceLocator::Service;

void IconRenderQueue::Awake() {
    Service<IconRenderQueue>::Register(this);
    MakeTarget();
}

void IconRenderQueue::Start() {
    _rendering = false;
    if (vb::GameObject* holder = _holder.get()) holder->SetActive(false);
}

void IconRenderQueue::OnDestroy() { Service<IconRenderQueue>::Unregister(this, true); }

void IconRenderQueue::Serialize(vb::FieldIO& io) {
    io("_holder", _holder);
    io("_itemHolder", _itemHolder);
    io("_renderCamera", _renderCamera);
    io("_renderTextureWidth", _renderTextureWidth);
    io("_renderTextureHeight", _renderTextureHeight);
}

void IconRenderQueue::CheckData(std::vector<std::string>& problems) const {
    if (!_holder) problems.push_back("field '_holder': no holder set");
    if (!_itemHolder) problems.push_back("field '_itemHolder': no item holder set");
    if (!_renderCamera) problems.push_back("field '_renderCamera': no render camera set");
    // MakeTarget raises such a size to 1, so a bad setting would otherwise show only as a tiny
    // image.
    if (_renderTextureWidth < 1 || _renderTextureHeight < 1)
        problems.push_back("fields '_renderTextureWidth', '_renderTextureHeight': the icon size must be at least 1x1");
}

void IconRenderQueue::SetUp(vb::GameObject* holder, vb::Transform* itemHolder, CameraController* renderCamera,
                            int width, int height) {
    _holder = holder;
    _itemHolder = itemHolder;
    _renderCamera = renderCamera;
    _renderTextureWidth = width;
    _renderTextureHeight = height;
    // Awake may already have made a target of the earlier size, so a new one replaces it.
    MakeTarget();
}

void IconRenderQueue::MakeTarget() {
    // Clamped so that a size of 0 or less still gives a texture: 0x128 becomes 1x128.
    _renderTexture = std::make_shared<vb::RenderTexture>(std::max(1, _renderTextureWidth),
                                                         std::max(1, _renderTextureHeight), 32);
}

void IconRenderQueue::RenderObject(vb::GameObject* object, const CameraConfig* cameraConfig,
                                   std::function<void(const RenderQueueResult&)> result) {
    _queue.emplace_back(object, cameraConfig, std::move(result));
}

void IconRenderQueue::Update() {
    if (_queue.empty() || _rendering) return;
    // The request leaves the queue before it is rendered, so a callback that calls RenderObject
    // can append without disturbing it; the new request waits for a later Update.
    RenderQueueData request = std::move(_queue.front());
    _queue.pop_front();
    Render(request);
}

void IconRenderQueue::PlaceCamera(const vb::Vector3& target, const CameraConfig* config) {
    // Without a config the camera stays where it was, and Render still draws from there.
    if (!config) {
        vb::Log::Error("No camera config for icon render");
        return;
    }
    CameraController* rig = _renderCamera.get();
    if (!rig) return;
    rig->SetTargetPositions(target);
    rig->SetCameraParameters(config);
    rig->MoveToFinalPosition(*config);
}

void IconRenderQueue::Render(const RenderQueueData& request) {
    _rendering = true;
    vb::GameObject* holder = _holder.get();
    if (holder) holder->SetActive(true);
    vb::GameObject* item = request.Item.get();
    vb::GameObject* copy = item ? vb::Instantiate(item, _itemHolder.get()) : nullptr;
    if (copy) {
        copy->SetActive(true);
        copy->transform()->SetLocalPosition(vb::Vector3::zero());
    }
    // World position, read after the copy has been moved; with no copy the camera aims at the
    // world origin.
    vb::Vector3 target = copy ? copy->transform()->position() : vb::Vector3::zero();
    // The search starts at the queue's own object, not at the copy, so a copied figure is found
    // only if the item holder lies below this object.
    if (auto* outfit = gameObject()->GetComponentInChildren<HumanoidOutfit>())
        if (vb::Transform* head = outfit->GetHeadTransform()) target = head->position();
    PlaceCamera(target, request.CameraConfig);

    auto image = std::make_shared<vb::Texture2D>(_renderTexture->width(), _renderTexture->height());
    if (vb::Camera* camera = _renderCamera ? _renderCamera->Camera() : nullptr) {
        camera->SetTargetTexture(_renderTexture);
        camera->Render();
        std::vector<uint8_t> rgba;
        // Four bytes a pixel: 256x256 must give 262144 bytes. SetPixels32 gets only a pointer and
        // no length, so a buffer of another size is not passed on and the image keeps its initial
        // pixels.
        if (_renderTexture->ReadPixels(rgba) && rgba.size() == static_cast<size_t>(image->width()) * image->height() * 4)
            image->SetPixels32(rgba.data());
    }
    image->Apply();
    // Holder and flag are reset before the callback, which therefore does not run in the middle of
    // a render.
    if (holder) holder->SetActive(false);
    _rendering = false;
    if (copy) vb::Destroy(copy);
    if (request.Callback) request.Callback(RenderQueueResult(true, image));
    vb::Log::Info("Rendering icon for object " + (item ? item->name() : std::string()));
}

}  // namespace Pellow
