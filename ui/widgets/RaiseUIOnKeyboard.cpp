/*
 * Moves a view up by just enough for the keyboard and back down again. RaiseKeyboard starts a
 * routine that turns the keyboard's share of the screen into canvas units;
 * AdjustChatPositionForKeyboard then asks RaiseFor for the lift and tweens there. Lifts count from
 * the position stored in Start, so repeated calls don't add up.
 */
#include "ui/widgets/RaiseUIOnKeyboard.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/services/Service.h"
#include "ui/UIService.h"
#include "ui/widgets/CanvasPositioningExtensions.h"
#include "ui/widgets/MobileUtilities.h"
#include "ui/widgets/UITweens.h"

namespace Pellow {

VB_COMPONENT(RaiseUIOnKeyboard);

using ServiceLocator::Service;

void RaiseUIOnKeyboard::Start() {
    _viewModelRect = _container = GetComponent<vb::RectTransform>();
    if (_viewModelRect) _initialAnchoredPosition = _viewModelRect->anchoredPosition();
}

void RaiseUIOnKeyboard::RaiseKeyboard() { vb::StartRoutine(this, RaiseRoutine()); }

vb::Routine RaiseUIOnKeyboard::RaiseRoutine() {
    // The height ratio is read only after this wait. On a canvas 1000 high, a ratio of 0.4 gives k
    // = 400.
    co_await vb::WaitForSeconds(0.4f);
    auto* ui = Service<UIService>::Get();
    float h = ui && ui->CanvasRectTransform() ? ui->CanvasRectTransform()->rect().height : 0.0f;
    AdjustChatPositionForKeyboard(h * MobileUtilities::GetKeyboardHeightRatio(true));
}

float RaiseUIOnKeyboard::CanvasBottomY(const vb::RectTransform* rect) const {
    auto* ui = Service<UIService>::Get();
    vb::Canvas* canvas = ui ? ui->Canvas() : GetComponentInParent<vb::Canvas>(true);
    vb::RectTransform* canvasRect = canvas ? canvas->GetComponent<vb::RectTransform>() : nullptr;
    float h = canvasRect ? canvasRect->rect().height : 0.0f;
    // The overlay canvas has no camera: its world space is the screen.
    vb::Vector3 corner = rect->GetWorldCorners()[0];
    // Adding half the canvas height turns a y measured from the centre into one measured from the
    // bottom edge: -h/2 becomes 0.
    return CanvasPositioningExtensions::WorldToCanvasPosition(nullptr, canvas, corner).y + h / 2;
}

float RaiseUIOnKeyboard::RaiseFor(float k) const {
    if (k <= 0 || !_viewModelRect || !_container) return 0;
    // The lift already applied, taken out below so that the result doesn't depend on where a
    // running tween has got to. With a resting bottom of 100 and k = 300, needed is 225 and limit
    // 200, so the lift is 200.
    const float r = _viewModelRect->anchoredPosition().y - _initialAnchoredPosition.y;
    const float b = CanvasBottomY(_viewModelRect);
    const float c = CanvasBottomY(_container) - r;
    const float needed = k - c + cMargin;
    if (needed < 0) return 0;
    const float limit = std::max(0.0f, k - b + r);
    return std::min(needed, limit);
}

void RaiseUIOnKeyboard::AdjustChatPositionForKeyboard(float k) {
    if (!_viewModelRect) return;
    const float raise = RaiseFor(k);
    // Ends an earlier move first, or two tweens would write the same position.
    vb::Tween::Kill(_viewModelRect);
    UITweens::AnchorPos(_viewModelRect, {0, _initialAnchoredPosition.y + raise}, 0.25f)->SetEase(vb::Ease::OutQuad);
}

}  // namespace Pellow
