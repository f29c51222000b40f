#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"
#include "engine/core/Ref.h"
#include "kit/ui/HideableObject.h"
#include "kit/ui/Subpopup.h"

namespace Brightloop {

// A sub-popup of a popup, by id.
struct SubPopupData {
    std::string PopupId;
    vb::Ref<Subpopup> PopupObject;
    bool operator==(const SubPopupData& o) const { return PopupId == o.PopupId && PopupObject.get() == o.PopupObject.get(); }
    void Serialize(vb::FieldIO& io) {
        io("PopupId", PopupId);
        io("PopupObject", PopupObject);
    }
};

// A popup of the kit's popup framework; one per type (its id is its type name).
class Popup : public HideableObject {
public:
    std::vector<SubPopupData> SubPopups;

    void Serialize(vb::FieldIO& io) override { io("SubPopups", SubPopups); }
    void Show() override;
    void Hide() override;
    // Introduces the sub-popups to this popup and drops entries without one; registers the size
    // fitters under it for layout rebuilds.
    virtual void Initialize();
    virtual void OnPopupShown() {}
    virtual void OnPopupHide() {}
    std::string PopupId() const { return TypeName(); }

    Subpopup* GetPopup(const std::string& id) const;
    void ShowSubPopup(const std::string& id, bool overlay);
    void HideSubPopup(const std::string& id);
    void HideAllSubPopup();
};

}  // namespace Brightloop
