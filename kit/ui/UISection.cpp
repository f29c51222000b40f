/*
 * Runs the fields of one popup section: it prepares them on Awake and again on Initialize,
 * refreshes them, and shows or hides them by type name. Requests for a sub-popup are passed up
 * through SubPopupParent to its base popup, and do nothing when either link is missing.
 */
#include "kit/ui/UISection.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "kit/ui/HideableObject.h"
#include "kit/ui/Popup.h"
#include "kit/ui/Subpopup.h"
#include "kit/ui/UIField.h"

namespace Brightloop {

void UISection::InitializeFields() {
    // Empty references go first, so the loop below can use each field without a null check.
    std::erase_if(Fields, [](const vb::Ref<UIField>& f) { return !f; });
    for (auto& ref : Fields) {
        UIField* field = ref.get();
        // Set before the two calls, so that a field's overrides can already read uiSection.
        field->uiSection = this;
        field->CheckActivationField();
        field->InitalizeField();
    }
}

void UISection::Serialize(vb::FieldIO& io) {
    io("Fields", Fields);
    io("SubPopupParent", SubPopupParent);
}

void UISection::Show() { gameObject()->SetActive(true); }
void UISection::Hide() { gameObject()->SetActive(false); }

void UISection::Initialize(Subpopup* subPopup) {
    SubPopupParent = subPopup;
    InitializeFields();
}

void UISection::UpdateFields() {
    for (auto& ref : Fields)
        if (UIField* field = ref.get()) field->UpdateField();
}

UIField* UISection::GetField(const std::string& typeName) const {
    // The first match in list order wins; a second field of the same type cannot be reached by
    // name.
    for (const auto& ref : Fields)
        if (UIField* field = ref.get(); field && TypeNameOf(*field) == typeName) return field;
    return nullptr;
}

void UISection::ShowField(const std::string& typeName) {
    if (UIField* field = GetField(typeName)) field->gameObject()->SetActive(true);
}

void UISection::HideField(const std::string& typeName) {
    if (UIField* field = GetField(typeName)) field->gameObject()->SetActive(false);
}

void UISection::ShowSubpopup(const std::string& name, bool overlay) {
    if (Subpopup* parent = SubPopupParent.get())
        if (Popup* popup = parent->basePopup.get()) popup->ShowSubPopup(name, overlay);
}

void UISection::HideSubpopup(const std::string& name, bool) {
    if (Subpopup* parent = SubPopupParent.get())
        if (Popup* popup = parent->basePopup.get()) popup->HideSubPopup(name);
}

}  // namespace Brightloop
