/*
 * Slides a drawer sideways between a closed and an open position. Start looks up the rect that
 * moves, decides whether the consent button shows and connects the click; each press then flips
 * the state and tweens the rect's x to the other end.
 */
#include "ui/settings/SettingsButton.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/config/LocalFeatureLocksConfig.h"

namespace Pellow {

VB_COMPONENT(SettingsButton);

void SettingsButton::Serialize(vb::FieldIO& io) {
    io("_closedX", _closedX);
    io("_openX", _openX);
    io("_buttonsHolder", _buttonsHolder);
    io("_gdprButton", _gdprButton);
    io("_featuresConfig", _featuresConfig);
    io("_button", _button);
}

void SettingsButton::Start() {
    // Decided once, here, so SetConsentButton has to be called before Start to have an effect.
    if (_gdprButton) _gdprButton->gameObject()->SetActive(_featuresConfig && _featuresConfig->GDPRButton);
    _rectTransform = GetComponent<vb::RectTransform>();
    if (_button) _button->onClick.AddListener([this] { OnSettingsPressed(); });
}

void SettingsButton::OnSettingsPressed() {
    // Stops a slide still under way, so that two tweens do not pull at the same rect. The new one
    // starts from the current x, and a press in mid-slide turns the drawer round without a jump.
    vb::Tween::Kill(cTweenId);
    vb::RectTransform* r = _rectTransform;
    if (!r) return;
    // The open position follows the holder's width: a holder 400 wide gives 445, and a missing one
    // gives 45.
    float to = _open ? _closedX : (_buttonsHolder ? _buttonsHolder->rect().width : 0.0f) + 45.0f;
    // Flips before the slide has finished, so Open() tells where the drawer is heading.
    _open = !_open;
    // Shared by the two lambdas below, which outlive this call.
    auto value = std::make_shared<float>(r->anchoredPosition().x);
    vb::Tween::To<float>([value] { return *value; },
                         [value, r](float v) {
                             *value = v;
                             r->SetAnchoredPosition({v, 0});
                         },
                         to, 0.3f)
        ->SetEase(vb::Ease::OutQuad)
        .SetId(cTweenId);
}

}  // namespace Pellow
