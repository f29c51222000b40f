#pragma once
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace vb {

class ScrollRect;

// Horizontal pages on a ScrollRect: the content's active children are the pages. When a drag ends
// the view settles on the nearest page, or on the next one in the swipe's direction when the swipe
// was fast (over fastSwipeSpeed pixels per second). Settling eases over snapTime (unscaled seconds).
class ScrollSnap : public Component, public IBeginDragHandler, public IEndDragHandler {
public:
    void Serialize(FieldIO& io) override;
    void Start() override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    int pageCount() const;
    int currentPage() const { return _page; }
    // The page the view shows when it starts.
    void SetStartPage(int page) { _startPage = page; }
    // Moves to the page (clamped); animated or at once.
    void GoToPage(int page, bool animate = true);
    void NextPage() { GoToPage(_page + 1); }
    void PreviousPage() { GoToPage(_page - 1); }
    // The page whose centre is nearest the view's centre now.
    int NearestPage() const;
    bool settling() const { return _settling; }

    UIEvent<int> onPageChanged;

private:
    ScrollRect* scroll() const;
    // The content's anchored x that puts the page's centre on the view's centre.
    float PagePosition(int page) const;

    float _fastSwipeSpeed = 800.0f;
    float _snapTime = 0.15f;
    int _startPage = 0;
    int _page = 0;
    bool _settling = false;
    float _target = 0, _speed = 0;
    float _dragStartX = 0;
};

}  // namespace vb
