#pragma once
#include "engine/core/Ref.h"
#include "kit/ui/HideableObject.h"

namespace Brightloop {

class Popup;

// A part of a popup shown inside it; one per type within a popup.
class Subpopup : public HideableObject {
public:
    vb::Ref<Popup> basePopup;

    void Serialize(vb::FieldIO& io) override;
    void Show() override;
    void Hide() override;
    virtual void Initialize(Popup* popup) { basePopup = popup; }
    virtual void OnPopupShown() {}
    virtual void OnPopupHide() {}
    std::string PopupId() const { return TypeName(); }
};

}  // namespace Brightloop
