/*
 * Dresses one tab button for its feature state and animates it as the tab becomes active or
 * inactive. Init comes first: it stores the screen, state, mode and callback, resets the look and
 * then applies the state's own look. A press either shakes the icon, when the state locks the tab,
 * or goes to the callback; the button does not activate itself. The owner answers by calling
 * SetActiveTab, which animates only on a real change.
 */
#include "ui/menu/MainMenuTabButton.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/LocalizedText.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UISounds.h"
#include "ui/ViewModel.h"
#include "ui/widgets/GreyscaleEffect.h"
#include "ui/widgets/UITweens.h"

namespace Pellow {

VB_COMPONENT(MainMenuTabButton);

using State = TDFeatureState::FeatureState;

void MainMenuTabButton::Serialize(vb::FieldIO& io) {
    io("_menuType", _menuType);
    io("_selectedYMovement", _selectedYMovement);
    io("_showBackground", _showBackground);
    io("_lockedIcon", _lockedIcon);
    io("_container", _container);
    io("_icon", _icon);
    io("_highlightImage", _highlightImage);
    io("_text", _text);
    io("_comingSoonText", _comingSoonText);
    io("_greyscaleEffect", _greyscaleEffect);
    io("_canvasGroup", _canvasGroup);
    io("_button", _button);
    io("_mode", _mode);
}

void MainMenuTabButton::Awake() {
    // A button assigned in the serialized data wins; otherwise the one on the same object is used.
    if (!_button) _button = GetComponent<vb::Button>();
    if (_button) _button->onClick.AddListener([this] { OnPressed(); });
}

vb::RectTransform* MainMenuTabButton::RectTransform() const { return GetComponent<vb::RectTransform>(); }

void MainMenuTabButton::Init(std::function<void(MainMenuTabButton*)> onPressed, ViewModel* screen,
                             const TDFeatureState& state, Mode mode) {
    _menuViewModel = screen;
    _featureState = state;
    _onPressedCallback = std::move(onPressed);
    _mode = mode;
    _layoutElement = GetComponent<vb::LayoutElement>();
    // Everything a state may change is first put back to its plain look, so a second Init with
    // another state leaves nothing over from the first.
    if (_icon) _icon->gameObject()->SetActive(true);
    if (_lockedIcon) _lockedIcon->gameObject()->SetActive(false);
    if (_greyscaleEffect) _greyscaleEffect->SetEnabled(false);
    if (_comingSoonText) _comingSoonText->gameObject()->SetActive(false);
    if (auto* term = _text ? _text->GetComponent<vb::LocalizedText>() : nullptr) {
        // Kept only the first time: after a locked Init the label's term is "locked", and reading
        // it again would lose the tab's name.
        if (_tabTerm.empty()) _tabTerm = term->term();
        term->SetTerm(_tabTerm);
    }
    if (_canvasGroup) _canvasGroup->SetAlpha(1);
    if (_icon) {
        // Read before the mode moves the icon further down, so this is the position it had on
        // entry to Init.
        vb::Vector2 p = _icon->anchoredPosition();
        _iconInitialAnchoredPosition = {p.x, p.y, 0};
    }
    // Disabled is grey and dimmed, ComingSoon is dimmed with its own text, and UnlocksAtLevel
    // swaps the icon for the lock. Other states keep the plain look.
    switch (state.State) {
        case State::Disabled:
            if (_greyscaleEffect) _greyscaleEffect->SetEnabled(true);
            if (_canvasGroup) _canvasGroup->SetAlpha(0.6f);
            break;
        case State::ComingSoon:
            if (_canvasGroup) _canvasGroup->SetAlpha(0.6f);
            if (_comingSoonText) _comingSoonText->gameObject()->SetActive(true);
            break;
        case State::UnlocksAtLevel:
            if (_icon) _icon->gameObject()->SetActive(false);
            if (_lockedIcon) _lockedIcon->gameObject()->SetActive(true);
            // The label's term, not its text: a plain text would be replaced by the tab's name at the
            // next language change.
            if (_text) {
                if (auto* term = _text->GetComponent<vb::LocalizedText>()) term->SetTerm("locked");
                else _text->SetText(vb::Localization::Get("locked"));
            }
            break;
        default:
            break;
    }
    if (_highlightImage) {
        // The highlight stays active but fully transparent, so SetActiveTab only has to fade its
        // alpha.
        _highlightImage->gameObject()->SetActive(true);
        vb::Color c = _highlightImage->color();
        _highlightImage->SetColor({c.r, c.g, c.b, 0});
    }
    // With ShowText the label is there from the start and the icon sits at y 56. With IconOnly the
    // icon rests at y 20 and the label waits for the tab to become active.
    if (_mode == Mode::ShowText) {
        if (_text) _text->gameObject()->SetActive(true);
        if (_icon) _icon->SetAnchoredPosition({0, 56});
    } else {
        if (_icon) _icon->SetAnchoredPosition({0, 20});
        if (_text) _text->gameObject()->SetActive(false);
    }
}

void MainMenuTabButton::SetActiveTab(bool active) {
    // Both branches compare with _activeTab, so repeating the current state starts no tween.
    if (active && !_activeTab) {
        if (_container) {
            // A raise or drop still running is stopped first, or two tweens would pull the
            // container to different heights.
            vb::Tween::Kill(_container.get());
            UITweens::AnchorPosY(_container.get(), _selectedYMovement, 0.35f)->SetEase(vb::Ease::OutBack);
        }
        if (_layoutElement) UITweens::MinSize(_layoutElement, {80, 0}, 0.35f)->SetEase(vb::Ease::OutQuad);
        if (_text) _text->gameObject()->SetActive(true);
        if (_mode == Mode::IconOnly && _icon) {
            // In IconOnly the highlight fades in only after the icon has risen from 20 to 56,
            // about 0.7 seconds in all; otherwise it starts at once.
            UITweens::AnchorPos(_icon.get(), {0, 56}, 0.35f)->OnComplete([this] {
                if (_highlightImage) UITweens::Fade(_highlightImage.get(), 1, 0.35f);
            });
        } else if (_highlightImage) {
            UITweens::Fade(_highlightImage.get(), 1, 0.35f);
        }
    } else if (!active && _activeTab) {
        if (_container) {
            vb::Tween::Kill(_container.get());
            UITweens::AnchorPosY(_container.get(), 0, 0.25f)->SetEase(vb::Ease::InBack);
        }
        if (_layoutElement) UITweens::MinSize(_layoutElement, {0, 0}, 0.35f)->SetEase(vb::Ease::InQuad);
        if (_mode == Mode::IconOnly) {
            if (_text) _text->gameObject()->SetActive(false);
            if (_icon) UITweens::AnchorPos(_icon.get(), {0, 20}, 0.35f);
        }
        if (_highlightImage) UITweens::Fade(_highlightImage.get(), 0, 0.35f);
    }
    _activeTab = active;
}

void MainMenuTabButton::OnPressed() {
    UISounds::ButtonVibration();
    State s = _featureState.State;
    // NotImplimented is not refused here: MainTabMenu hides such buttons, so they get no presses.
    if (s == State::UnlocksAtLevel || s == State::ComingSoon || s == State::Disabled) {
        ShakeIcon();
        return;
    }
    if (_onPressedCallback) _onPressedCallback(this);
}

void MainMenuTabButton::ShakeIcon() {
    if (!_icon) return;
    // Stopping the last shake and restoring the position from Init keeps quick repeated presses
    // from adding up their offsets.
    vb::Tween::Kill(_icon.get());
    _icon->SetAnchoredPosition({_iconInitialAnchoredPosition.x, _iconInitialAnchoredPosition.y});
    UITweens::ShakeAnchorPos(_icon.get(), 0.75f, 5.0f, 10, 90.0f, true);
}

}  // namespace Pellow
