#include "rendering/CameraShowDepthDebug.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace Pellow {

VB_COMPONENT(CameraShowDepthDebug);

void CameraShowDepthDebug::Serialize(vb::FieldIO& io) {
    io("postprocessShader", _postprocessShader);
    io("waveSpeed", _waveSpeed);
    io("waveActive", _waveActive);
    io("waveDistance", _waveDistance);
}

void CameraShowDepthDebug::Awake() {
    _camera = GetComponent<vb::Camera>();
    if (!_postprocessShader.empty()) _postprocessMaterial = std::make_shared<vb::Material>(_postprocessShader);
    _postRenderListener = vb::Camera::onPostRender.Add([self = vb::Ref<CameraShowDepthDebug>(this)](vb::Camera* cam) {
        if (self && self->isActiveAndEnabled() && cam == self->_camera.get()) self->AfterCameraDrew();
    });
}

void CameraShowDepthDebug::Start() {
    // The engine's cameras keep their depth buffer with the image; nothing more to ask for here.
}

void CameraShowDepthDebug::OnDestroy() { vb::Camera::onPostRender.Remove(_postRenderListener); }

void CameraShowDepthDebug::Update() {
    if (_waveActive)
        _waveDistance += _waveSpeed * vb::Time::deltaTime();
    else
        _waveDistance = 0.0f;
}

void CameraShowDepthDebug::AfterCameraDrew() {
    if (_postprocessMaterial) _postprocessMaterial->SetFloat("_WaveDistance", _waveDistance);
}

}  // namespace Pellow
