#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Camera;
class Material;
}  // namespace vb

namespace Pellow {

// A debug look at the depth buffer: a wave that travels away from its camera while active. The camera
// also produces a depth texture; after it draws, the post-process material gets the wave's distance
// as "_WaveDistance".
class CameraShowDepthDebug : public vb::Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(vb::FieldIO& io) override;

    float waveDistance() const { return _waveDistance; }
    bool waveActive() const { return _waveActive; }
    void SetWaveActive(bool active) { _waveActive = active; }
    void SetWaveSpeed(float speed) { _waveSpeed = speed; }
    const std::shared_ptr<vb::Material>& postprocessMaterial() const { return _postprocessMaterial; }

private:
    void AfterCameraDrew();

    std::string _postprocessShader;  // the post-process material's shader; none: no material
    std::shared_ptr<vb::Material> _postprocessMaterial;
    float _waveSpeed = 10.0f;
    bool _waveActive = false;
    float _waveDistance = 0.0f;
    vb::Ref<vb::Camera> _camera;
    int _postRenderListener = 0;
};

}  // namespace Pellow
