/*
 * Moves a marker between two tab positions as their buttons are clicked, then runs a hook for
 * subclasses to fill.
 */
#include "kit/ui/TabSwitchBar.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Brightloop {

VB_COMPONENT(TabSwitchBar);

void TabSwitchBar::Serialize(vb::FieldIO& io) {
    io("RightPos", RightPos);
    io("LeftPos", LeftPos);
    io("HighLight", HighLight);
    io("LeftBtn", LeftBtn);
    io("RightBtn", RightBtn);
}

void TabSwitchBar::Awake() {
    if (LeftBtn) {
        // Clears listeners added before Awake, so those must be added later to survive.
        LeftBtn->onClick.RemoveAllListeners();
        LeftBtn->onClick.AddListener([this] { OnClickLeft(); });
    }
    if (RightBtn) {
        RightBtn->onClick.RemoveAllListeners();
        RightBtn->onClick.AddListener([this] { OnClickRight(); });
    }
}

// An override replaces the marker's move as well; OnClickLeftCallback adds behaviour without
// losing it, and runs even when the marker or position is missing.
void TabSwitchBar::OnClickLeft() {
    if (HighLight && LeftPos) HighLight->transform()->SetPosition(LeftPos->transform()->position());
    OnClickLeftCallback();
}

void TabSwitchBar::OnClickRight() {
    if (HighLight && RightPos) HighLight->transform()->SetPosition(RightPos->transform()->position());
    OnClickRightCallback();
}

}  // namespace Brightloop
