/*
 * Fits a list of buttons to the loaded languages, then marks the current language and scrolls to
 * it. Show runs FillLanguages, which reuses, hides or creates buttons, then refreshes their tints,
 * and last calls UpdateScrollPos, which relies on the active flag set by that refresh. A press on
 * a button comes back to UpdateButtonColours and then hides the popup.
 */
#include "ui/settings/LanguagePopupViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/settings/LanguageButton.h"
#include "ui/settings/LanguageNames.h"
#include "ui/widgets/ResetScrollPanel.h"

namespace Pellow {

VB_COMPONENT(LanguagePopupViewModel);

void LanguagePopupViewModel::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_languageButtons", _languageButtons);
    io("_buttonTemplate", _buttonTemplate);
    io("_buttonContainer", _buttonContainer);
    io("_scrollRect", _scrollRect);
    io("_scrolledRect", _scrolledRect);
    io("_resetScroll", _resetScroll);
    io("_closeButton", _closeButton);
}

void LanguagePopupViewModel::Awake() {
    Popup::Awake();
    if (_closeButton) _closeButton->onClick.AddListener([this] { Hide(); });
}

// Leaves out empty slots, so an index here can differ from the slot in _languageButtons. Hidden
// surplus buttons are included.
std::vector<LanguageButton*> LanguagePopupViewModel::Buttons() const {
    std::vector<LanguageButton*> out;
    for (auto& b : _languageButtons)
        if (b) out.push_back(b.get());
    return out;
}

// The popup is shown first, because filling ends by measuring the layout and starting a routine on
// this component.
void LanguagePopupViewModel::Show() {
    Popup::Show();
    FillLanguages();
}

void LanguagePopupViewModel::FillLanguages() {
    const std::vector<std::string> languages = LanguageNames::EnabledLanguages();
    if (_languageButtons.size() > languages.size()) {
        vb::Log::Error("Too many language buttons in the settings menu! Add more languages or remove the extra button.");
        // Surplus buttons are hidden but stay in the list for a later fill: with 12 buttons and 10
        // languages, slots 10 and 11 go dark.
        for (size_t i = languages.size(); i < _languageButtons.size(); ++i)
            if (_languageButtons[i]) _languageButtons[i]->gameObject()->SetActive(false);
    }
    for (size_t i = 0; i < languages.size(); ++i) {
        if (i < _languageButtons.size() && _languageButtons[i]) {
            _languageButtons[i]->gameObject()->SetActive(true);
            _languageButtons[i]->Init(languages[i], this);
            continue;
        }
        vb::Log::Info("Not enough buttons for each language, creating more...");
        vb::Transform* parent = _buttonContainer ? _buttonContainer->transform() : transform();
        LanguageButton* made = nullptr;
        if (_buttonTemplate) {
            vb::GameObject* go = vb::Instantiate(_buttonTemplate->gameObject(), parent);
            // Switches the copy on, so a template that is kept inactive still gives a visible
            // button.
            go->SetActive(true);
            made = go->GetComponent<LanguageButton>();
        } else {
            vb::GameObject* go = vb::GameObject::Create("LanguageButton");
            go->transform()->SetParent(parent, false);
            // Rect() looks this component up, and SnapTo needs it to scroll to the button. The
            // text, image and flag stay unset on such a bare button, and LanguageButton skips
            // them.
            go->AddComponent<vb::RectTransform>();
            made = go->AddComponent<LanguageButton>();
        }
        made->Init(languages[i], this);
        // An empty slot inside the list is filled in place, so slot i keeps matching language i;
        // past the end the list grows.
        if (i < _languageButtons.size())
            _languageButtons[i] = made;
        else
            _languageButtons.emplace_back(made);
    }
    UpdateButtonColours();
    UpdateScrollPos();
}

void LanguagePopupViewModel::UpdateButtonColours() {
    for (auto& b : _languageButtons)
        if (b) b->UpdateButtonColours();
}

void LanguagePopupViewModel::UpdateScrollPos() {
    // A hidden surplus button can still carry the current code from an earlier fill, so activeSelf
    // is checked as well.
    for (auto& b : _languageButtons)
        if (b && b->ActiveButton() && b->gameObject()->activeSelf()) SnapTo(b->Rect());
}

void LanguagePopupViewModel::SnapTo(vb::RectTransform* target) {
    if (!target || !_scrolledRect || !_scrollRect) return;
    // Buttons may just have been created or switched on, so the layout is brought up to date
    // before positions are read.
    vb::Canvas::ForceUpdateCanvases();
    vb::Transform* space = _scrollRect->transform();
    vb::Vector3 own = space->InverseTransformPoint(_scrolledRect->transform()->position());
    vb::Vector3 at = space->InverseTransformPoint(target->transform()->position());
    // (own - at) brings the button's centre to the top edge of the view; from there it goes down to
    // the middle of the view (the fixed 380 up of the phone layout pushed it out of this one's top).
    vb::RectTransform* view = _scrollRect->viewport();
    const float down = view ? view->rect().height * 0.5f : cSnapOffsetY;
    // With own.y 0, at.y -900 and a view 800 high, down is 400 and the new y is 0 + 900 - 400 =
    // 500.
    _scrolledRect->SetAnchoredPosition(vb::Vector2(own.x - at.x, own.y - at.y - down));
    vb::ScrollRect* scroll = _scrollRect.get();
    // Clamped for a moment, so that a target beyond the end of the list does not start an elastic
    // bounce; 0.2 seconds later the type becomes Elastic, whatever it was before.
    scroll->SetMovementType(vb::ScrollRect::MovementType::Clamped);
    // The scroll rect is passed as a parameter and not captured: a coroutine keeps its parameters
    // in its own frame, while captures would die with this temporary lambda at the first wait.
    vb::StartRoutine(this, [](vb::Ref<vb::ScrollRect> s) -> vb::Routine {
        co_await vb::WaitForSeconds(0.2f);
        if (s) s->SetMovementType(vb::ScrollRect::MovementType::Elastic);
    }(vb::Ref<vb::ScrollRect>(scroll)));
}

}  // namespace Pellow
