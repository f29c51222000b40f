/*
 * Opens and closes a dialog, with _showing guarding against a repeated show or hide. The holder's
 * tween is keyed by its transform and the scrim's by its canvas group, so each can be stopped
 * alone when a show and a hide overlap.
 */
#include "ui/Popup.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UISounds.h"

namespace Pellow {

VB_COMPONENT(Popup);

void Popup::Serialize(vb::FieldIO& io) {
    io("_holder", _holder);
    io("_scrimCanvasGroup", _scrimCanvasGroup);
}

void Popup::OnEnable() {
    if (_enabledOnce) return;
    _enabledOnce = true;
    OnFirstEnable();
}

void Popup::OnFirstEnable() {
    // An authored popup may be saved open; it starts closed until shown.
    if (!_showing && _holder && _holder->activeInHierarchy()) {
        _holder->SetActive(false);
        if (_scrimCanvasGroup) _scrimCanvasGroup->gameObject()->SetActive(false);
    }
}

void Popup::Show() {
    // Comes before the guard, so an object switched off by the plain ViewModel hide comes back on
    // even if _showing stayed true.
    ViewModel::Show();
    if (_showing) return;
    _showing = true;
    if (_holder) {
        _holder->SetActive(true);
        vb::Transform* t = _holder->transform();
        vb::Tween::Kill(t);
        // Set after the old tween is killed, so nothing overwrites the start of the new growth
        // from 0.965 to 1.
        t->SetLocalScale(vb::Vector3::one() * cStartScale);
        vb::DOScale(t, 1.0f, cScaleInSeconds)->SetEase(vb::Ease::OutElastic);
    }
    if (vb::CanvasGroup* scrim = _scrimCanvasGroup.get()) {
        scrim->gameObject()->SetActive(true);
        scrim->SetAlpha(0);
        // Killing without completing cancels a pending switch-off from a hide's fade.
        vb::Tween::Kill(scrim);
        vb::Tween::To<float>([scrim] { return scrim->alpha(); }, [scrim](float a) { scrim->SetAlpha(a); }, 1.0f,
                             cScrimInSeconds)
            ->SetTarget(scrim);
    }
}

void Popup::Hide() {
    if (!_showing) return;
    _showing = false;
    if (_holder) _holder->SetActive(false);
    vb::CanvasGroup* scrim = _scrimCanvasGroup.get();
    if (!scrim) return;
    UISounds::Play("GenericClose");
    // A hide during the fade-in jumps to full alpha first, so the fade-out always covers the whole
    // range.
    scrim->SetAlpha(1);
    vb::Tween::Kill(scrim);
    vb::Tween::To<float>([scrim] { return scrim->alpha(); }, [scrim](float a) { scrim->SetAlpha(a); }, 0.0f,
                         cScrimOutSeconds)
        ->SetTarget(scrim)
        .OnComplete([this, scrim] {
            // Waits for the fade to end, since switching the object off at once would cut the fade
            // short.
            ViewModel::Hide();
            scrim->gameObject()->SetActive(false);
        });
}

}  // namespace Pellow
