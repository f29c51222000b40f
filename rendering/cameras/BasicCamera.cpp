/*
 * Places a preview camera from its preset on each Update, so a changed preset or target shows at
 * the next one. SetTarget stores the point and also turns the object at once, which still works
 * without a preset, when Update does nothing.
 */
#include "rendering/cameras/BasicCamera.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "foundation/config/CameraConfig.h"
#include "rendering/cameras/CameraController.h"

namespace Pellow {

VB_COMPONENT(BasicCamera);

void BasicCamera::Awake() {
    if (!_camera) _camera = GetComponent<vb::Camera>();
}

void BasicCamera::SetTarget(const vb::Vector3& target) {
    _targetPostion = target;
    transform()->LookAt(target);
}

void BasicCamera::Update() {
    if (!_cameraConfig) return;
    transform()->SetPosition(_targetPostion + CameraController::SphericalOffset(_cameraConfig->Radius, _cameraConfig->Polar,
                                                                                 _cameraConfig->Elevation));
    // The camera may sit on another object, so its own transform is aimed.
    vb::Transform* aim = _camera ? _camera->transform() : transform();
    aim->LookAt(_targetPostion + _cameraConfig->TargetOffset);
}

void BasicCamera::Serialize(vb::FieldIO& io) {
    io("_camera", _camera);
    io("_cameraConfig", _cameraConfig);
    io("_targetPostion", _targetPostion);
}

}  // namespace Pellow
