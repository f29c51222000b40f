#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ImageEffect.h"

namespace vb {
class Camera;
class Material;
}  // namespace vb

namespace Pellow {

// A debug look at the depth buffer: a wave that travels away from its camera while active. The camera
// also produces a depth texture; after it draws, the post-process material gets the wave's distance
// as "_WaveDistance" and the drawn image goes to the output through it ("ImageEffect/DepthWave"
// unless the scene names another shader).
class CameraShowDepthDebug : public vb::Component, public vb::ImageEffect {
public:
    static constexpr const char* cDefaultShader = "ImageEffect/DepthWave";

    void Awake() override;
    void Start() override;
    void Update() override;
    void Serialize(vb::FieldIO& io) override;
    void OnRenderImage(vb::RenderTexture& source, vb::RenderTexture* destination) override;

    float waveDistance() const { return _waveDistance; }
    bool waveActive() const { return _waveActive; }
    void SetWaveActive(bool active) { _waveActive = active; }
    void SetWaveSpeed(float speed) { _waveSpeed = speed; }
    const std::shared_ptr<vb::Material>& postprocessMaterial() const { return _postprocessMaterial; }

private:
    std::string _postprocessShader = cDefaultShader;  // the post-process material's shader; empty: a plain copy
    std::shared_ptr<vb::Material> _postprocessMaterial;
    float _waveSpeed = 10.0f;
    bool _waveActive = false;
    float _waveDistance = 0.0f;
    vb::Ref<vb::Camera> _camera;
};

}  // namespace Pellow
