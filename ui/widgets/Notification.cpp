/*
 * Slides a toast vertically between its shown and hidden places and keeps the flag that tells
 * whether it is showing. The flag is set as soon as Show begins and cleared when the slide out has
 * finished.
 */
#include "ui/widgets/Notification.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/UITweens.h"

namespace Pellow {

vb::RectTransform* Notification::Rect() const { return GetComponent<vb::RectTransform>(); }

void Notification::Show(float yDistance) {
    _showing = true;
    gameObject()->SetActive(true);
    vb::RectTransform* r = Rect();
    if (!r) return;
    // A slide out still under way would otherwise go on moving the same rectangle.
    vb::Tween::Kill(r);
    r->SetAnchoredPosition({0, yDistance});
    UITweens::AnchorPos(r, {0, -yDistance}, cSlideSeconds)->SetEase(vb::Ease::OutBack);
}

void Notification::Hide() {
    vb::RectTransform* r = Rect();
    // With no rectangle there is nothing to slide, so the toast goes off at once.
    if (!r) {
        gameObject()->SetActive(false);
        _showing = false;
        return;
    }
    vb::Tween::Kill(r);
    UITweens::AnchorPos(r, {0, 70}, cSlideSeconds)->SetEase(vb::Ease::InBack).OnComplete([this] {
        gameObject()->SetActive(false);
        _showing = false;
    });
}

}  // namespace Pellow
