/*
 * Declares the cell that FriendScroller fills through SetData, a thin holder that passes the
 * record on to its ProfileButtonWidget.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class FriendCellViewData;
class ProfileButtonWidget;

// A friends-list cell showing one player's row.
class FriendCellView : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void SetData(const FriendCellViewData& data);
    ProfileButtonWidget* Row() const { return _profileButtonWidget.get(); }

private:
    vb::Ref<ProfileButtonWidget> _profileButtonWidget;
};

}  // namespace Pellow
