#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "kit/core/BLSingleton.h"

namespace Brightloop {

class Popup;

// A registered popup, by id.
struct PopupData {
    std::string PopupId;
    vb::Ref<Popup> PopupObject;
};

// The kit's popups: created from templates under the manager, shown one at a time by id.
class PopupManager : public BLSingleton<PopupManager> {
public:
    std::vector<PopupData> Popups;
    vb::Event<int> OnMenuEntered;
    vb::Event<const std::string&> OnPopupShown;
    vb::Event<const std::string&> OnPopupHide;

    static Popup* RegisterPopup(Popup* popupTemplate);
    static void RegisterPopups(const std::vector<Popup*>& templates);
    static void Show(const std::string& id) { Instance()->ShowPopup(id); }
    static void Hide(const std::string& id) { Instance()->HidePopup(id); }

    // Hides the popups on screen, then shows the first one with the id; an id never registered is
    // logged and shows nothing.
    void ShowPopup(const std::string& id);
    void HidePopup(const std::string& id);
    void HideAllPopup();
    void TriggerOnPopupShown(const std::string& id);
    void TriggerOnPopupHide(const std::string& id);
    void TriggerOnMainMenuEnter(int menuId);

private:
    Popup* Find(const std::string& id) const;
};

}  // namespace Brightloop
