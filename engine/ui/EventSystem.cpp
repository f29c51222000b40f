/*
 * Turns the frame's touches and wheel movement into handler calls on interface objects. Update
 * keeps one event record per finger and passes it through press, move and release, so what the
 * press stores (position, press target, drag target) decides what the later phases do. Hit tests
 * go through RaycastAll, which makes sure the layout is current first. Selection is shared by all
 * pointers and changes on a press or by a direct call.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/debug/DeveloperPanel.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRenderer.h"

namespace vb {

EventSystem& EventSystem::current() { return Engine::Module<EventSystem>(); }

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 p) const {
    // Layout runs at most once per frame from here, however many pointers are tested; later tests
    // in the frame reuse it.
    if (_laidOutFrame != Time::frameCount()) {
        Canvas::ForceUpdateCanvases();
        _laidOutFrame = Time::frameCount();
    }
    std::vector<GameObject*> hits;
    auto canvases = Canvas::SortedRootCanvases();
    // Canvases and their items both come bottom to top, so both are walked backwards to put the
    // top-most hit first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        auto items = (*it)->CollectItems();
        for (auto i = items.rbegin(); i != items.rend(); ++i) {
            if (!i->graphic->raycastTarget() || !i->blocksRaycasts) continue;
            if (i->clipped && !(p.x >= i->clip.xMin() && p.x <= i->clip.xMax() && p.y >= i->clip.yMin() && p.y <= i->clip.yMax()))
                continue;
            if (i->graphic->Raycast(p)) hits.push_back(i->graphic->gameObject());
        }
    }
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 p) const {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
    // With no touch of that id, only pointer 0 can still be over something, tested at the mouse
    // position.
    Vector3 m = Input::mousePosition();
    return pointerId == 0 && Raycast({m.x, m.y}) != nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = _selected.get();
    if (old == go) return;
    // Stored before the handlers run, so they already see the new selection, and a nested call
    // with the same object returns at once.
    _selected = go;
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler* h) { h->OnDeselect(); });
    if (go) Execute<ISelectHandler>(go, [](ISelectHandler* h) { h->OnSelect(); });
}

void EventSystem::ProcessPress(PointerEventData& d) {
    d.pressPosition = d.position;
    d.delta = {};
    d.dragging = false;
    d.eligibleForClick = true;
    d.used = false;
    GameObject* hit = Raycast(d.position);
    d.pointerCurrentRaycast = hit;
    d.rawPointerPress = hit;
    // Pressing elsewhere ends text entry; pressing a selectable object selects it.
    GameObject* selectable = GetEventHandler<ISelectHandler>(hit);
    // With no selectable object under the press this is null, which clears the selection.
    SetSelectedGameObject(selectable);
    GameObject* press = GetEventHandler<IPointerDownHandler>(hit);
    // An object that handles only clicks still becomes the press target, since the release
    // compares its click handler with that target.
    if (press) Execute<IPointerDownHandler>(press, [&](IPointerDownHandler* h) { h->OnPointerDown(d); });
    else press = GetEventHandler<IPointerClickHandler>(hit);
    d.pointerPress = press;
    d.pointerDrag = GetEventHandler<IDragHandler>(hit);
}

void EventSystem::ProcessMove(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    // Measured from the press point, not the last position, so slow movement adds up: from (100,
    // 100) to (106, 108) is 10 pixels, which reaches the default threshold.
    if (!d.dragging && (d.position - d.pressPosition).magnitude() >= _dragThreshold) {
        d.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler* h) { h->OnBeginDrag(d); });
        if (GameObject* press = d.pointerPress.get(); press && press != drag) {
            // The drag belongs to something else (a scroll view under a button): no click.
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
            d.pointerPress = nullptr;
            d.eligibleForClick = false;
        }
    }
    if (d.dragging && d.delta.sqrMagnitude() > 0) {
        // Read again from the record because the begin-drag handlers above received it and may
        // have changed it.
        if (GameObject* g = d.pointerDrag.get()) Execute<IDragHandler>(g, [&](IDragHandler* h) { h->OnDrag(d); });
    }
}

void EventSystem::ProcessRelease(PointerEventData& d, bool canceled) {
    GameObject* press = d.pointerPress.get();
    // The up event is sent even for a canceled touch, and before the click, so a pressed object
    // can always leave its pressed state.
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
    GameObject* hit = Raycast(d.position);
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
    if (!canceled && press && press == clickHandler && d.eligibleForClick) {
        float now = Time::unscaledTime();
        // The count and time outlive the release in the finger's record. Clicks at 5.0, 5.2 and
        // 5.6 seconds count 1, 2 and 1, because the last gap is 0.4.
        d.clickCount = (now - d.clickTime < 0.3f) ? d.clickCount + 1 : 1;
        d.clickTime = now;
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler* h) { h->OnPointerClick(d); });
    }
    if (d.dragging)
        if (GameObject* g = d.pointerDrag.get()) Execute<IEndDragHandler>(g, [&](IEndDragHandler* h) { h->OnEndDrag(d); });
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.rawPointerPress = nullptr;
}

void EventSystem::Update() {
    // Without an interface renderer (tools, tests) nothing else lays the interface out each frame.
    if (!Engine::GetModule<UIRenderer>()) {
        Canvas::ForceUpdateCanvases();
        _laidOutFrame = Time::frameCount();
    }
    if (!_enabled) return;
    DeveloperPanel* panel = DeveloperPanel::Get();
    for (const Touch& t : Input::touches()) {
        // Ownership is decided when the finger comes down, so one that started on the panel stays
        // with it even after sliding off.
        if (t.phase == TouchPhase::Began && panel && panel->CapturesPointer(t.position)) _panelPointers.insert(t.fingerId);
        if (_panelPointers.count(t.fingerId)) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) _panelPointers.erase(t.fingerId);
            continue;
        }
        PointerEventData& d = _pointers[t.fingerId];
        d.pointerId = t.fingerId;
        // Must come before the position is overwritten. On a new touch the stored position is left
        // from the finger's previous use, so Began zeroes the delta.
        d.delta = t.position - d.position;
        d.position = t.position;
        switch (t.phase) {
        case TouchPhase::Began:
            d.delta = {};
            ProcessPress(d);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            ProcessMove(d);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // The last stretch of movement is handled first, so it can still start a drag and
            // cancel the click.
            ProcessMove(d);
            ProcessRelease(d, t.phase == TouchPhase::Canceled);
            break;
        }
    }
    Vector2 wheel = Input::mouseScrollDelta();
    Vector3 m = Input::mousePosition();
    if (wheel.sqrMagnitude() > 0 && !(panel && panel->CapturesPointer({m.x, m.y}))) {
        // A temporary record keeps wheel events from disturbing the press and drag state of
        // pointer 0.
        PointerEventData d;
        d.position = {m.x, m.y};
        d.scrollDelta = wheel;
        GameObject* hit = Raycast(d.position);
        if (GameObject* h = GetEventHandler<IScrollHandler>(hit))
            Execute<IScrollHandler>(h, [&](IScrollHandler* s) { s->OnScroll(d); });
    }
}

void EventSystem::OnEngineReset() {
    // Makes the next hit test lay out again. The drag threshold is not reset here.
    _laidOutFrame = -1;
    _pointers.clear();
    _panelPointers.clear();
    _selected = nullptr;
    _enabled = true;
}

}  // namespace vb
