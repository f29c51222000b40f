/*
 * Places a snapshot camera around a point on request, with no per-frame update.
 */
#include "rendering/cameras/AvatarGeneratorCamera.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "rendering/cameras/CameraController.h"

namespace Pellow {

VB_COMPONENT(AvatarGeneratorCamera);

void AvatarGeneratorCamera::Awake() {
    // A camera already assigned through the fields wins over the one on this object.
    if (!_camera) _camera = GetComponent<vb::Camera>();
}

void AvatarGeneratorCamera::SetTarget(const vb::Vector3& target, float radius, float polar, float elevation) {
    // The position comes first, since LookAt aims from where the transform stands.
    transform()->SetPosition(target + CameraController::SphericalOffset(radius, polar, elevation));
    transform()->LookAt(target);
}

void AvatarGeneratorCamera::Serialize(vb::FieldIO& io) { io("_camera", _camera); }

}  // namespace Pellow
