/*
 * Polls the main pointer button and turns it into ObjectPressed and ObjectClicked by casting a ray
 * through the pointer. A press on the target starts a click; later frames cancel it by time,
 * distance or leaving the target, or finish it on release. The timer and start position are reset
 * by a press even when it misses the target.
 */
#include "liveops/InGameAdPressRelease.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace Pellow {

VB_COMPONENT(InGameAdPressRelease);

void InGameAdPressRelease::Serialize(vb::FieldIO& io) {
    io("canInteract", canInteract);
    io("differentCollider", differentCollider);
    io("distanceRadius", distanceRadius);
    io("releaseTimeout", releaseTimeout);
}

bool InGameAdPressRelease::PointerOnTarget() const {
    vb::Camera* camera = vb::Camera::main();
    if (!camera) return false;
    vb::Vector3 pointer = vb::Input::mousePosition();
    vb::Ray ray = camera->ScreenPointToRay(vb::Vector2(pointer.x, pointer.y));
    vb::RaycastHit hit;
    if (!vb::Physics::Raycast(ray.origin(), ray.direction(), &hit) || !hit.collider) return false;
    vb::Collider* other = differentCollider.get();
    vb::GameObject* target = other ? other->gameObject() : gameObject();
    return hit.collider->gameObject() == target;
}

void InGameAdPressRelease::Update() {
    if (!canInteract) return;
    const bool pressed = vb::Input::GetMouseButtonDown(0);
    const bool held = vb::Input::GetMouseButton(0);
    const bool released = vb::Input::GetMouseButtonUp(0);
    const vb::Vector3 p3 = vb::Input::mousePosition();
    const vb::Vector2 pointer(p3.x, p3.y);
    const bool hit = PointerOnTarget();
    if (pressed) {
        _timeoutTimer = 0.0f;
        _clickPosition = pointer;
        if (hit) ObjectPressed.Invoke();
    }
    if (!pressed && !held && !released) return;
    // The press frame's own delta counts too. With frames of 0.1 seconds and the default timeout
    // of 0.55, a release in the fifth frame (0.5) can still click, while the sixth (0.6) cancels.
    _timeoutTimer += vb::Time::deltaTime();
    // A press that finds a click still in progress does not start another; the timer and position
    // reset above make the old flag serve the new press.
    const bool start = pressed && !_clickInProgress;
    const bool releasedClick = released && _clickInProgress;
    if (start && hit) {
        _clickInProgress = true;
        return;
    }
    // Leaving the target cancels while the button is held. A release off the target passes this
    // test and ends below without a click.
    if (_timeoutTimer >= releaseTimeout || (held && !hit)) {
        _clickInProgress = false;
        return;
    }
    if ((pointer - _clickPosition).magnitude() > distanceRadius) {
        _clickInProgress = false;
        return;
    }
    if (!releasedClick) return;
    _clickInProgress = false;
    if (hit) ObjectClicked.Invoke();
}

}  // namespace Pellow
