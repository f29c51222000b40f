#pragma once
#include <string>

#include "online/social/SeenService.h"
#include "ui/social/FriendListData.h"

namespace Pellow {

// A section title of the friends list, with the badge count it shows.
class FriendHeaderCellViewData : public FriendListData {
public:
    FriendHeaderCellViewData(std::string text, SeenType seenType)
        : FriendListData(60), Text(std::move(text)), SeenType(seenType) {}
    std::string Text;
    ::Pellow::SeenType SeenType;
};

}  // namespace Pellow
