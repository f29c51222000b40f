#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ui/UIService.h"

namespace Pellow {
class FriendsTabViewModel;
class ProfileButtonWidget;
class ViewStack;
}  // namespace Pellow

namespace Velbrook::drive {

// What the driver needs of the game's screens, found as a player's taps would reach them.
Pellow::UIService* UI();
Pellow::ViewStack* Stack();

// The shared popup's messages shown from the moment this watch is made.
class PopupWatch {
public:
    PopupWatch();
    // The first popup shown since, if any, once; it is closed with its OK button.
    std::optional<Pellow::UIService::ConfirmationPopup> Take();

private:
    size_t _seen = 0;
};

// The friends tab brought up with its list (closing a chat shown in its place); nothing when the
// screens have no friends tab.
Pellow::FriendsTabViewModel* OpenFriendsList();
// The list's row of the player with this master id (an invite or a friend), or the local player's own
// row for the local id; nothing until the list has laid it out.
Pellow::ProfileButtonWidget* RowOf(const std::string& masterPlayerId);

// The texts of a chat's rows on screen (bubbles under `root` that are active), top to bottom.
std::vector<std::string> BubbleTexts(const class vb::GameObject* root);

// The social badge's number: the one a badge of the social kind on screen shows, else the seen
// service's count (no such badge on screen); `source` says which.
int SocialBadge(std::string& source);

}  // namespace Velbrook::drive
