/*
 * Runs a two-state press on an advertisement texture. Update looks for a press on this object,
 * then either clicks at once or shows the spinner and waits, recomputing the fill each frame from
 * the press time. The wait ends in a click or in nothing, and both ways lead back to idle through
 * ToIdle.
 */
#include "kit/ingameads/BLAnzuClickablePlacement.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "hosted/AnzuSdk.h"
#include "kit/ingameads/BLAnzu.h"

namespace Brightloop {

VB_COMPONENT(BLAnzuClickablePlacement);

void BLAnzuClickablePlacement::Serialize(vb::FieldIO& io) {
    io("clickDuration", clickDuration);
    io("clickSpinner", clickSpinner);
    io("spinnerWaitForButtonUp", spinnerWaitForButtonUp);
}

void BLAnzuClickablePlacement::Awake() {
    if (vb::GameObject* spinner = clickSpinner.get()) {
        spinner->SetActive(false);
        _fillObjectImage = spinner->GetComponentInChildren<vb::Image>(true);
    }
    _animatedTexture = gameObject()->GetComponent<vb::hosted::AnzuAnimatedTexture>();
}

bool BLAnzuClickablePlacement::PointerOnThis() const {
    vb::Camera* camera = vb::Camera::main();
    if (!camera) return false;
    vb::Vector3 mouse = vb::Input::mousePosition();
    vb::Ray ray = camera->ScreenPointToRay(vb::Vector2(mouse.x, mouse.y));
    vb::RaycastHit hit;
    // Only the hit the ray returns is compared, so another collider reported in its place makes
    // this object count as not pointed at.
    return vb::Physics::Raycast(ray.origin(), ray.direction(), &hit, kMaxRayDistance) && hit.collider &&
           hit.collider->gameObject() == gameObject();
}

void BLAnzuClickablePlacement::Update() {
    // The texture component may be added after Awake, so the lookup is repeated until it succeeds.
    if (!_animatedTexture) _animatedTexture = gameObject()->GetComponent<vb::hosted::AnzuAnimatedTexture>();
    vb::hosted::AnzuAnimatedTexture* texture = _animatedTexture.get();
    if (texture && texture->clickable && vb::Input::GetMouseButtonDown(0) && PointerOnThis()) {
        // With no duration and no wait for release, the press itself is the click and the state
        // stays idle.
        if (clickDuration != 0.0f || spinnerWaitForButtonUp) {
            _fillStartTime = vb::Time::time();
            _clickState = ClickState::CS__WAIT_RELEASE;
            _fill = 0.0f;
            if (_fillObjectImage) _fillObjectImage->SetFillAmount(0.0f);
            if (vb::GameObject* spinner = clickSpinner.get()) spinner->SetActive(true);
        } else {
            Interact();
        }
    }
    if (_clickState != ClickState::CS__WAIT_RELEASE) return;
    // With a duration of 2, half a second after the press gives 0.25, and anything past 2 seconds
    // stays at 1. A zero duration counts as full at once and avoids dividing by zero.
    _fill = clickDuration == 0.0f ? 1.0f : std::min(1.0f, (vb::Time::time() - _fillStartTime) / clickDuration);
    if (_fillObjectImage) _fillObjectImage->SetFillAmount(_fill);
    bool onThis = PointerOnThis();
    if (onThis && vb::Input::GetMouseButton(0)) {
        // While held, a full spinner clicks only if no release is required; otherwise it stays
        // full until the button goes up.
        if (_fill < 1.0f || spinnerWaitForButtonUp) return;  // keep waiting
        Interact();
    } else if (onThis && vb::Input::GetMouseButtonUp(0)) {
        if (_fill >= 1.0f) Interact();
    }
    // Reached after a click, an early release or the pointer leaving the object, so a cancelled
    // press needs a new one to start again.
    ToIdle();
}

void BLAnzuClickablePlacement::ToIdle() {
    _clickState = ClickState::CS__IDLE;
    if (vb::GameObject* spinner = clickSpinner.get()) spinner->SetActive(false);
}

void BLAnzuClickablePlacement::Interact() {
    BLAnzu::Instance()->AdClicked();
    if (vb::hosted::AnzuAnimatedTexture* texture = _animatedTexture.get()) texture->Interact();
}

}  // namespace Brightloop
