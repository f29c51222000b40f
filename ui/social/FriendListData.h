#pragma once

namespace Pellow {

// One row of the friends list (or the clan list): its height in the list.
class FriendListData {
public:
    explicit FriendListData(float cellHeight = 125) : CellHeight(cellHeight) {}
    virtual ~FriendListData() = default;
    float CellHeight;
};

}  // namespace Pellow
