/*
 * Turns a press and release into a click on a placement in the world. The press records time,
 * position and the placement under the pointer, and the release uses that record and clears it, so
 * one press gives at most one click.
 */
#include "kit/ingameads/BLGadsmeCanvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "hosted/GadsmeSdk.h"
#include "kit/ingameads/BLGadsmeSDKInitializer.h"

namespace Brightloop {

VB_COMPONENT(BLGadsmeCanvas);

void BLGadsmeCanvas::Serialize(vb::FieldIO& io) {
    io("maxDist", maxDist);
    io("maxDelay", maxDelay);
}

void BLGadsmeCanvas::Awake() { _mainCamera = BLGadsmeSDKInitializer::Instance()->mainCamera; }

void BLGadsmeCanvas::Update() {
    // The initializer sets its camera only when initialisation is requested, which may be after
    // this object woke, so an empty reference is fetched again.
    if (!_mainCamera) _mainCamera = BLGadsmeSDKInitializer::Instance()->mainCamera;
    vb::Vector3 mouse = vb::Input::mousePosition();
    vb::Vector2 pointer(mouse.x, mouse.y);
    if (vb::Input::GetMouseButtonDown(0)) {
        // Forgets the previous target first, so a press on the interface or on empty space cannot
        // click an older placement.
        _placement = nullptr;
        // Unscaled time keeps the click limit the same when the game is slowed or paused.
        _startTime = vb::Time::unscaledTime();
        _pressPosition = pointer;
        bool overInterface = !vb::Engine::Module<vb::EventSystem>().RaycastAll(pointer).empty();
        vb::Camera* camera = _mainCamera.get();
        vb::RaycastHit hit;
        if (!overInterface && camera) {
            vb::Ray ray = camera->ScreenPointToRay(pointer);
            if (vb::Physics::Raycast(ray.origin(), ray.direction(), &hit) && hit.collider)
                _placement = hit.collider->gameObject()->GetComponent<vb::hosted::GadsmePlacement>();
        }
    }
    if (vb::Input::GetMouseButtonUp(0)) {
        vb::hosted::GadsmePlacement* p = _placement.get();
        _placement = nullptr;
        if (!p || !p->acceptsClicks) return;
        bool quick = vb::Time::unscaledTime() - _startTime < maxDelay;
        // Each axis is tested alone and the limit itself fails: with 50, a move of 40 by 40 still
        // clicks, but 50 by 0 does not.
        bool still = std::fabs(pointer.x - _pressPosition.x) < maxDist && std::fabs(pointer.y - _pressPosition.y) < maxDist;
        if (quick && still) p->Click();
    }
}

}  // namespace Brightloop
