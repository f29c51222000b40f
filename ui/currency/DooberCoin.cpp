/*
 * Flies a coin image in two tweened legs: a random burst away from the start, then an accelerating
 * flight to the target. Doober stores the target and the callback, SpreadOut runs the first leg,
 * and its completion calls MoveToEnd, whose completion ends the flight. Both legs read and write
 * world positions, whatever the coin's parent is. A flight takes 1.35 to 2.05 s: 0.5 to 1.2 s of
 * spread, 0.25 s of delay and 0.6 s of travel.
 */
#include "ui/currency/DooberCoin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/RectTransform.h"

namespace Pellow {

VB_COMPONENT(DooberCoin);

vb::Vector3 DooberCoin::WorldPosition() const { return transform()->position(); }

void DooberCoin::SetWorldPosition(const vb::Vector3& world) {
    auto* rt = GetComponent<vb::RectTransform>();
    vb::Transform* parent = transform()->parent();
    if (!rt || !parent) {
        transform()->SetPosition(world);
        return;
    }
    // The layout places the transform at (anchor point + anchored position); keep the anchor point and
    // move the anchored position so the next layout pass leaves the coin here.
    vb::Vector3 local = parent->InverseTransformPoint(world);
    vb::Vector3 now = transform()->localPosition();
    // On x, a coin at local 120 with an anchored position of 20 has its anchor point at 100;
    // moving it to local 150 gives an anchored position of 50.
    vb::Vector2 anchorPoint = vb::Vector2{now.x, now.y} - rt->anchoredPosition();
    rt->SetAnchoredPosition(vb::Vector2{local.x, local.y} - anchorPoint);
    transform()->SetLocalPosition({local.x, local.y, local.z});
}

void DooberCoin::Doober(const vb::Vector3& start, const vb::Vector3& end, float canvasScale,
                        std::function<void()> onComplete) {
    // Placed before it is switched on, so it does not appear at its old spot; SpreadOut also
    // measures from here.
    SetWorldPosition(start);
    _doobering = true;
    gameObject()->SetActive(true);
    _end = end;
    _onComplete = std::move(onComplete);
    SpreadOut(canvasScale);
}

void DooberCoin::SpreadOut(float canvasScale) {
    _spreadPoint = WorldPosition() + vb::Random::insideUnitSphere() * (cSpreadDistance * canvasScale);
    float duration = vb::Random::Range(cSpreadMinDuration, cSpreadMaxDuration);
    // The tween's lambdas test this reference on each call, so a coin destroyed in flight is not
    // touched.
    vb::Ref<DooberCoin> self(this);
    vb::Tween::To<vb::Vector3>([self] { return self ? self->WorldPosition() : vb::Vector3::zero(); },
                               [self](const vb::Vector3& p) {
                                   if (self) self->SetWorldPosition(p);
                               },
                               _spreadPoint, duration)
        ->SetEase(vb::Ease::OutCubic)
        .SetTarget(static_cast<vb::Object*>(this))
        .OnComplete([self] {
            if (self) self->MoveToEnd();
        });
}

void DooberCoin::MoveToEnd() {
    vb::Ref<DooberCoin> self(this);
    vb::Tween::To<vb::Vector3>([self] { return self ? self->WorldPosition() : vb::Vector3::zero(); },
                               [self](const vb::Vector3& p) {
                                   if (self) self->SetWorldPosition(p);
                               },
                               _end, cMoveDuration)
        ->SetDelay(cMoveDelay)
        .SetEase(vb::Ease::InQuad)
        .SetTarget(static_cast<vb::Object*>(this))
        .OnComplete([self] {
            if (!self) return;
            self->_doobering = false;
            // Runs from a local copy: the callback may destroy the coin and its member with it,
            // which is why self is tested again afterwards.
            auto callback = self->_onComplete;
            if (callback) callback();
            if (self) self->gameObject()->SetActive(false);
        });
}

}  // namespace Pellow
