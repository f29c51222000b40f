/*
 * Shows the connection state as a coloured toast that slides along x, in place of the base class's
 * vertical slide. ShowConnection sets icon and colour and calls Show, which switches the toast on
 * and moves it in; Hide moves it out. Both slides act on the same rectangle, so each kills the
 * tweens on it first.
 */
#include "ui/widgets/NetworkNotification.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/UITweens.h"

namespace Pellow {

VB_COMPONENT(NetworkNotification);

void NetworkNotification::Serialize(vb::FieldIO& io) {
    io("_iconImage", _iconImage);
    io("_backgroundImage", _backgroundImage);
}

void NetworkNotification::ShowConnection(int connectionType) {
    bool online = connectionType == 0;
    if (_iconImage) _iconImage->SetSprite(online ? _onlineSprite : _offlineSprite);
    if (_backgroundImage) _backgroundImage->SetColor(online ? vb::Color {0, 1, 0, 1} : vb::Color {1, 0, 0, 1});
    Show(70);
}

void NetworkNotification::Show(float xDistance) {
    _showing = true;
    gameObject()->SetActive(true);
    vb::RectTransform* r = Rect();
    if (!r) return;
    vb::Tween::Kill(r);
    // Starts from the hidden x even when the toast is already on show; y stays as it is.
    r->SetAnchoredPosition({cHiddenX, r->anchoredPosition().y});
    UITweens::AnchorPos(r, {xDistance, r->anchoredPosition().y}, cSlideSeconds)->SetEase(vb::Ease::OutBack);
}

void NetworkNotification::Hide() {
    vb::RectTransform* r = Rect();
    if (!r) {
        gameObject()->SetActive(false);
        _showing = false;
        return;
    }
    vb::Tween::Kill(r);
    // The object has to stay active for the slide to be seen, so the switch-off and the flag wait
    // for its completion.
    UITweens::AnchorPos(r, {cHiddenX, r->anchoredPosition().y}, cSlideSeconds)->SetEase(vb::Ease::InBack).OnComplete([this] {
        gameObject()->SetActive(false);
        _showing = false;
    });
}

}  // namespace Pellow
