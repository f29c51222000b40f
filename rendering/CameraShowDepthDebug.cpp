#include "rendering/CameraShowDepthDebug.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcess.h"
#include "engine/render/Shader.h"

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
    if (!_postprocessShader.empty())
        if (vb::Shader* shader = vb::Shader::Find(_postprocessShader))
            _postprocessMaterial = std::make_shared<vb::Material>(shader);
}

void CameraShowDepthDebug::Start() {
    // The depth mode is added to what the camera already produces.
    if (vb::Camera* camera = _camera.get())
        camera->SetDepthTextureMode(camera->depthTextureMode() | vb::DepthTextureMode::Depth);
}

void CameraShowDepthDebug::Update() {
    if (_waveActive)
        _waveDistance += _waveSpeed * vb::Time::deltaTime();
    else
        _waveDistance = 0.0f;
}

void CameraShowDepthDebug::OnRenderImage(vb::RenderTexture& source, vb::RenderTexture* destination) {
    if (_postprocessMaterial) _postprocessMaterial->SetFloat("_WaveDistance", _waveDistance);
    vb::PostProcess::Blit(source, destination, _postprocessMaterial.get());
}

}  // namespace Pellow
