#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/social/ProfileButtonWidget.h"

namespace vb {
class RecycledList;
}

namespace Pellow {

class FriendListData;
class ProfileService;

// The friends list: a header and a cell per invite received, then a header and a cell per friend
// (requests sent are not listed), on a recycling list. Each cell copy holds a header view and a
// friend view; the record decides which shows.
class FriendScroller : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;

    void Init(ProfileButtonWidget::OpenChat onOpenChatCallback);
    // Builds the rows anew from the friends list and reloads the list at its start.
    void Refresh();

    ::Pellow::ProfileService* ProfileService() const { return _profileService; }
    void SetProfileService(::Pellow::ProfileService* service) { _profileService = service; }
    const std::vector<std::shared_ptr<FriendListData>>& Data() const { return _data; }
    vb::RecycledList* List() const { return _friendScroller.get(); }

private:
    void GetCellView(vb::GameObject* cell, int index);

    vb::Ref<vb::RecycledList> _friendScroller;
    ::Pellow::ProfileService* _profileService = nullptr;
    std::vector<std::shared_ptr<FriendListData>> _data;
    ProfileButtonWidget::OpenChat _onOpenChatCallback;
    bool _initialised = false;
};

}  // namespace Pellow
