/*
 * Brings a horizontal ScrollRect to rest with one page centred. PagePosition turns a page number
 * into the anchored x that centres it; NearestPage compares those positions with the current one,
 * and GoToPage stores the chosen one as _target. LateUpdate then eases the content there, holding
 * the ScrollRect's own movement at zero meanwhile. A new drag cancels the easing, and its end
 * picks the next target.
 */
#include "engine/ui/ScrollSnap.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace vb {

VB_COMPONENT(ScrollSnap);

void ScrollSnap::Serialize(FieldIO& io) {
    io("fastSwipeSpeed", _fastSwipeSpeed);
    io("snapTime", _snapTime);
    io("startPage", _startPage);
}

ScrollRect* ScrollSnap::scroll() const { return GetComponent<ScrollRect>(); }

int ScrollSnap::pageCount() const {
    ScrollRect* s = scroll();
    RectTransform* c = s ? s->content() : nullptr;
    if (!c) return 0;
    int n = 0;
    for (int i = 0; i < c->gameObject()->childCount(); ++i)
        if (c->gameObject()->child(i)->activeSelf()) ++n;
    return n;
}

float ScrollSnap::PagePosition(int page) const {
    ScrollRect* s = scroll();
    RectTransform* c = s ? s->content() : nullptr;
    RectTransform* vp = s ? s->viewport() : nullptr;
    if (!c || !vp) return 0;
    int n = -1;
    for (int i = 0; i < c->gameObject()->childCount(); ++i) {
        GameObject* child = c->gameObject()->child(i);
        // The count goes up only for active children, so hidden ones take no number: with the
        // second of three hidden, page 1 is the third.
        if (!child->activeSelf() || ++n != page) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) return c->anchoredPosition().x;
        auto corners = rt->GetWorldCorners();
        // Corners 0 and 2 are opposite, so their middle is the centre wherever the page's pivot
        // is.
        Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        float pageX = vp->transform()->InverseTransformPoint(centre).x;
        float viewX = vp->rect().center().x;
        // Viewport units to the content's parent units (equal unless something between them scales).
        return c->anchoredPosition().x - (pageX - viewX);
    }
    // No such page: the current position means no move.
    return c->anchoredPosition().x;
}

int ScrollSnap::NearestPage() const {
    int best = 0;
    float bestDistance = 1e30f;
    ScrollRect* s = scroll();
    if (!s || !s->content()) return 0;
    float x = s->content()->anchoredPosition().x;
    for (int i = 0; i < pageCount(); ++i) {
        float d = std::fabs(PagePosition(i) - x);
        // On a tie the lower page wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void ScrollSnap::Start() { GoToPage(_startPage, false); }

void ScrollSnap::GoToPage(int page, bool animate) {
    int n = pageCount();
    // A count above zero also proves that the ScrollRect and its content exist, so they go
    // unchecked below.
    if (n == 0) return;
    page = Mathf::Clamp(page, 0, n - 1);
    ScrollRect* s = scroll();
    _target = PagePosition(page);
    s->StopMovement();
    if (animate) {
        _settling = true;
        _speed = 0;
    } else {
        _settling = false;
        RectTransform* c = s->content();
        c->SetAnchoredPosition({_target, c->anchoredPosition().y});
    }
    // Listeners hear of the page when the move begins, not when it arrives, and not at all if the
    // page stays the same.
    if (page != _page) {
        _page = page;
        onPageChanged.Invoke(_page);
    }
}

void ScrollSnap::OnBeginDrag(PointerEventData&) {
    _settling = false;
    if (ScrollRect* s = scroll(); s && s->content()) _dragStartX = s->content()->anchoredPosition().x;
}

void ScrollSnap::OnEndDrag(PointerEventData&) {
    ScrollRect* s = scroll();
    if (!s || !s->content()) return;
    // Read before GoToPage clears it. The ScrollRect samples this speed during a drag only with
    // inertia on.
    float velocity = s->velocity().x;
    float moved = s->content()->anchoredPosition().x - _dragStartX;
    int target = NearestPage();
    // A fast swipe turns the page even when it has not crossed half of it.
    if (std::fabs(velocity) > _fastSwipeSpeed && target == _page) target = _page + (moved < 0 ? 1 : -1);
    // Content moving left brings the next page: from page 2, a fast swipe with moved -80 asks for
    // 3. GoToPage limits a step past either end.
    GoToPage(target, true);
}

void ScrollSnap::LateUpdate() {
    if (!_settling) return;
    ScrollRect* s = scroll();
    RectTransform* c = s ? s->content() : nullptr;
    if (!c) return;
    s->StopMovement();
    float x = c->anchoredPosition().x;
    float next = Mathf::SmoothDamp(x, _target, _speed, _snapTime, Mathf::Infinity, Time::unscaledDeltaTime());
    // Ends the ease exactly on the target instead of creeping on in ever smaller steps.
    if (std::fabs(next - _target) < 0.5f) {
        next = _target;
        _settling = false;
    }
    c->SetAnchoredPosition({next, c->anchoredPosition().y});
}

}  // namespace vb
