/*
 * Owns the popup list and switches between its entries by id. RegisterPopup clones a template
 * under the manager and records the copy; ShowPopup and HidePopup then find it by id, and the
 * popup itself calls back into the Trigger methods to raise the events.
 */
#include "kit/ui/PopupManager.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "kit/ui/Popup.h"
#include "kit/ui/RMLayoutBuilder.h"

namespace Brightloop {

VB_COMPONENT(PopupManager);

Popup* PopupManager::RegisterPopup(Popup* popupTemplate) {
    if (!popupTemplate) return nullptr;
    PopupManager* manager = Instance();
    vb::GameObject* copy = vb::Instantiate(popupTemplate->gameObject(), manager->transform());
    auto* popup = copy->GetComponent<Popup>();
    if (!popup) return nullptr;
    std::string id = popup->PopupId();
    // Both id and object must match, so a second copy of the same type gets its own entry, though
    // Find returns the earlier one while it exists.
    bool present = std::any_of(manager->Popups.begin(), manager->Popups.end(), [&](const PopupData& d) {
        return d.PopupId == id && d.PopupObject.get() == popup;
    });
    if (!present) manager->Popups.push_back({id, vb::Ref<Popup>(popup)});
    // Initialize registers the copy's size fitters, so it has to come before the rebuild for them
    // to be laid out.
    popup->Initialize();
    RMLayoutBuilder::RebuildLayout();
    return popup;
}

void PopupManager::RegisterPopups(const std::vector<Popup*>& templates) {
    for (Popup* t : templates) RegisterPopup(t);
}

Popup* PopupManager::Find(const std::string& id) const {
    for (const PopupData& d : Popups)
        if (d.PopupId == id && d.PopupObject) return d.PopupObject.get();
    return nullptr;
}

void PopupManager::ShowPopup(const std::string& id) {
    // Looked up before anything is hidden, so an unknown id leaves the current popup on screen.
    Popup* popup = Find(id);
    if (!popup) {
        vb::Log::Warning("[PopupManager] No popup " + id + " is registered");
        return;
    }
    // The requested popup is hidden too if it is already active, so showing it again runs its hide
    // hook and event before the shown ones.
    for (const PopupData& d : Popups)
        if (Popup* p = d.PopupObject.get(); p && p->gameObject()->activeInHierarchy()) p->Hide();
    popup->Show();
}

void PopupManager::HidePopup(const std::string& id) {
    if (Popup* popup = Find(id)) popup->Hide();
    else vb::Log::Warning("[PopupManager] No popup " + id + " is registered");
}

// Unlike ShowPopup, this also calls Hide on popups that are already inactive, so their hide hooks
// and events run as well.
void PopupManager::HideAllPopup() {
    for (const PopupData& d : Popups)
        if (Popup* p = d.PopupObject.get()) p->Hide();
}

void PopupManager::TriggerOnPopupShown(const std::string& id) {
    if (OnPopupShown.HasSubscribers()) OnPopupShown.Invoke(id);
}

void PopupManager::TriggerOnPopupHide(const std::string& id) {
    if (OnPopupHide.HasSubscribers()) OnPopupHide.Invoke(id);
}

void PopupManager::TriggerOnMainMenuEnter(int menuId) {
    if (OnMenuEntered.HasSubscribers()) OnMenuEntered.Invoke(menuId);
}

}  // namespace Brightloop
