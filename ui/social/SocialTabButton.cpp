/*
 * Runs one sub-tab button: it turns a press into a callback to its owner and shows the active and
 * disabled states. Start wires the click, while Init supplies the screen, the callback and the
 * cached components. The button does not switch screens itself; the owner does that in the
 * callback and reports back through SetActiveState.
 */
#include "ui/social/SocialTabButton.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/services/Service.h"
#include "ui/UISounds.h"
#include "ui/UIService.h"
#include "ui/ViewModel.h"
#include "ui/chat/FriendChatViewModel.h"
#include "ui/widgets/GreyscaleEffect.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow {

VB_COMPONENT(SocialTabButton);

using ServiceLocator::Service;

void SocialTabButton::Serialize(vb::FieldIO& io) {
    io("_menuType", _menuType);
    io("_viewmodels", _viewmodels);
    io("_selectedColor", _selectedColor);
    io("_unselectedColor", _unselectedColor);
    io("_container", _container);
    io("_greyscaleEffect", _greyscaleEffect);
    io("_buttonImage", _buttonImage);
}

void SocialTabButton::Start() {
    _uiManager = Service<UIService>::Get();
    if (auto* button = GetComponent<vb::Button>()) {
        // The listener captures a Ref and tests it, so a click that arrives after this component
        // is gone does nothing.
        vb::Ref<SocialTabButton> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OnPressed();
        });
    }
}

void SocialTabButton::Init(std::function<void(SocialTabButton*)> onPressed, ViewModel* screen, bool disabled) {
    _menuViewModel = screen;
    _onPressedCallback = std::move(onPressed);
    _rectTransform = GetComponent<vb::RectTransform>();
    _canvasGroup = GetComponent<vb::CanvasGroup>();
    // The canvas group has to be looked up before the states are set, since SetActiveState skips
    // the fade while it is null.
    SetDisabledState(disabled);
    SetActiveState(false);
}

void SocialTabButton::SetDisabledState(bool disabled) {
    _disabled = disabled;
    if (_greyscaleEffect) _greyscaleEffect->SetEnabled(disabled);
}

void SocialTabButton::SetActiveState(bool active) {
    _activeTab = active;
    if (_buttonImage) _buttonImage->SetColor(active ? _selectedColor : _unselectedColor);
    if (_canvasGroup) _canvasGroup->SetAlpha(active ? 1.0f : 0.6f);
}

void SocialTabButton::HideViewModels() {
    for (auto& vm : _viewmodels)
        if (vm) vm->Hide();
}

void SocialTabButton::OnPressed() {
    // A disabled button never reaches the callback, so the current tab stays; the press only asks
    // for a toast.
    if (_disabled) {
        if (auto* toasts = Service<NotificationService>::Get()) toasts->ShowFeedbackNotification("Temporarily disabled");
        return;
    }
    // A press on the tab already open ends here, with no callback, chat change or sound.
    if (!_onPressedCallback || _activeTab) return;
    _onPressedCallback(this);
    // Looks the service up again if Start found none.
    if (!_uiManager) _uiManager = Service<UIService>::Get();
    if (auto* stack = _uiManager ? _uiManager->ViewStack() : nullptr)
        if (auto* chat = stack->GetViewModel<FriendChatViewModel>()) chat->CloseChatPanel();
    UISounds::Play("GenericClick");
}

}  // namespace Pellow
