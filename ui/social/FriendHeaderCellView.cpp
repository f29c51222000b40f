/*
 * Shows a section header's record in its cell: the title goes to the text and the seen type to the
 * badge, each skipped when its reference is not set.
 */
#include "ui/social/FriendHeaderCellView.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "ui/chat/NotificationBadge.h"
#include "ui/social/FriendHeaderCellViewData.h"

namespace Pellow {

VB_COMPONENT(FriendHeaderCellView);

void FriendHeaderCellView::Serialize(vb::FieldIO& io) {
    io("_text", _text);
    io("_notificationBadge", _notificationBadge);
}

void FriendHeaderCellView::SetData(const FriendHeaderCellViewData& data) {
    if (_text) _text->SetText(data.Text);
    if (_notificationBadge) _notificationBadge->UpdateSeenType(data.SeenType);
}

}  // namespace Pellow
