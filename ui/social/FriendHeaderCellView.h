#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Text;
}

namespace Pellow {

class FriendHeaderCellViewData;
class NotificationBadge;

// A section title of the friends list with its badge.
class FriendHeaderCellView : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void SetData(const FriendHeaderCellViewData& data);
    vb::Text* Label() const { return _text.get(); }

private:
    vb::Ref<vb::Text> _text;
    vb::Ref<NotificationBadge> _notificationBadge;
};

}  // namespace Pellow
