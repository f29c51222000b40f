/*
 * Shows and hides a popup and directs the sub-popups inside it. Initialize has to run first, since
 * it links each sub-popup to this popup and clears out empty entries. Showing and hiding run the
 * popup's own hook before the manager's event, so subscribers see the hook's work done.
 */
#include "kit/ui/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "kit/ui/PopupManager.h"
#include "kit/ui/RMLayoutBuilder.h"

namespace Brightloop {

void Popup::Show() {
    gameObject()->SetActive(true);
    OnPopupShown();
    PopupManager::Instance()->TriggerOnPopupShown(PopupId());
}

void Popup::Hide() {
    gameObject()->SetActive(false);
    OnPopupHide();
    PopupManager::Instance()->TriggerOnPopupHide(PopupId());
}

void Popup::Initialize() {
    for (SubPopupData& entry : SubPopups) {
        vb::Log::Info("Popup Key : " + entry.PopupId);
        vb::Log::Info("Popup Value: " + std::string(entry.PopupObject ? entry.PopupObject->name() : "null"));
        if (Subpopup* sub = entry.PopupObject.get()) sub->Initialize(this);
    }
    // Erased after the loop, so that entries without an object still appear in the log as "null".
    std::erase_if(SubPopups, [](const SubPopupData& e) { return !e.PopupObject; });
    for (vb::ContentSizeFitter* fitter : gameObject()->GetComponentsInChildren<vb::ContentSizeFitter>(true))
        if (auto* rect = fitter->GetComponent<vb::RectTransform>()) RMLayoutBuilder::RegisterLayoutForRebuild(rect);
}

// With duplicate ids the first entry wins; an unknown id gives null, which the callers skip.
Subpopup* Popup::GetPopup(const std::string& id) const {
    for (const SubPopupData& entry : SubPopups)
        if (entry.PopupId == id) return entry.PopupObject.get();
    return nullptr;
}

void Popup::ShowSubPopup(const std::string& id, bool overlay) {
    // Without overlay, everything is hidden before the lookup, so an unknown id leaves no
    // sub-popup showing.
    if (!overlay) HideAllSubPopup();
    if (Subpopup* sub = GetPopup(id)) sub->Show();
}

void Popup::HideSubPopup(const std::string& id) {
    if (Subpopup* sub = GetPopup(id)) sub->Hide();
}

void Popup::HideAllSubPopup() {
    for (SubPopupData& entry : SubPopups)
        if (Subpopup* sub = entry.PopupObject.get()) sub->Hide();
}

}  // namespace Brightloop
