#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector4.h"

namespace vb {
class Camera;
}

namespace Pellow {

class GraphicsConfig;
class GraphicsController;

// On a portal's camera: just before it draws, the map's look (or the camera visuals volume's the
// portal stands in) is applied to it, and it takes the main camera's projection, with its near plane
// at the portal's screen when the portal asks for that.
class PortalVisualsVolumeRenderer : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Start() override;
    void OnPreRender() override;

    void UseCameraVisualsVolume(bool useVolume, const GraphicsConfig* graphicsConfig);
    bool UsesCameraVisualsVolume() const { return _useCameraVisualsVolume; }
    // A camera-space plane (visible where dot(n, p) + d > 0) that becomes the near plane of the next
    // draws; off: the main camera's near plane.
    void SetClipPlane(bool on, const vb::Vector4& plane);
    void SetMainCamera(vb::Camera* camera);
    // The main camera's projection computed with far = `fogEnd` + 10, clipped at the plane if set.
    void SetProjectionMatrix(float fogEnd);

private:
    vb::Routine FindMainCamera();

    bool _useCameraVisualsVolume = false;
    const GraphicsConfig* _cameraVisualsVolumeGraphicsConfig = nullptr;
    vb::Ref<GraphicsController> _graphicsController;
    vb::Ref<vb::Camera> _mainCamera;
    vb::Ref<vb::Camera> _camera;
    bool _clip = false;
    vb::Vector4 _clipPlane;
};

}  // namespace Pellow
