/*
 * Runs a dropdown whose buttons exist beforehand and are reused. Init hides them all and restarts
 * the count, then each ShowButton call fills the next one. OnPressed opens or closes the
 * container, and opening starts WaitForTouch, which closes it on a later release. Call Init before
 * refilling, or new entries land after the old ones.
 */
#include "ui/widgets/UIDropdownButton.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UISounds.h"

namespace Pellow {

VB_COMPONENT(UIDropdownButton);

void UIDropdownButton::Serialize(vb::FieldIO& io) {
    io("_dropdownContainer", _dropdownContainer);
    io("_dropdownButtons", _dropdownButtons);
}

void UIDropdownButton::SetParts(vb::GameObject* container, std::vector<UIButton*> buttons) {
    _dropdownContainer = container;
    _dropdownButtons.clear();
    for (UIButton* b : buttons) _dropdownButtons.emplace_back(b);
}

// Hides the container too, so the dropdown isn't found open when it is enabled again.
void UIDropdownButton::OnDisable() {
    if (_dropdownContainer) _dropdownContainer->SetActive(false);
}

void UIDropdownButton::Init() {
    _buttonsUsed = 0;
    for (auto& b : _dropdownButtons)
        if (b) b->gameObject()->SetActive(false);
}

void UIDropdownButton::ShowButton(const std::string& label, UIButton::Color, std::function<void()> callback) {
    // With three buttons the fourth call ends here: it logs an error, and its callback is never
    // attached.
    if (_buttonsUsed >= static_cast<int>(_dropdownButtons.size())) {
        vb::Log::Error("Can not create dropdown button '" + label + "' as the dropdown only has '" +
                       std::to_string(_dropdownButtons.size()) + "' buttons avalible for use");
        return;
    }
    UIButton* b = _dropdownButtons[static_cast<size_t>(_buttonsUsed)].get();
    if (b) {
        if (b->ButtonText()) b->ButtonText()->SetText(label);
        if (vb::Button* button = b->Button()) {
            // The button may carry the callback of an earlier fill, which would otherwise run as
            // well.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([callback] {
                // Calling an empty std::function throws, so an entry without a callback does
                // nothing when clicked.
                if (callback) callback();
            });
        }
        b->gameObject()->SetActive(true);
    }
    // An empty slot counts as used too, so the next call moves past it.
    ++_buttonsUsed;
}

void UIDropdownButton::OnPressed() {
    if (!_dropdownContainer) return;
    if (_dropdownContainer->activeSelf()) {
        _dropdownContainer->SetActive(false);
        UISounds::Play("GenericClick");
        return;
    }
    _dropdownContainer->SetActive(true);
    vb::Transform* t = _dropdownContainer->transform();
    // Puts the scale back to one so that the pop starts from full size, even if an earlier pop was
    // cut short.
    t->SetLocalScale(vb::Vector3::one());
    vb::DOPunchScale(t, vb::Vector3::one() * 0.05f, 0.5f, 6, 0.5f);
    UISounds::Play("GenericPopup");
    vb::StartRoutine(this, WaitForTouch());
}

vb::Routine UIDropdownButton::WaitForTouch() {
    // The release that opened the dropdown belongs to this frame: the next release closes it.
    co_await vb::WaitForNextFrame();
    while (vb::Input::GetMouseButton(0)) co_await vb::WaitForNextFrame();
    co_await vb::WaitUntil([] { return vb::Input::GetMouseButtonUp(0); });
    // The wait spans frames, so the container is tested again.
    if (_dropdownContainer) _dropdownContainer->SetActive(false);
}

}  // namespace Pellow
