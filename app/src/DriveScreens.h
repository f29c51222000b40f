#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ui/UIService.h"
#include "ui/social/SocialTabs.h"

namespace vb {
class GameObject;
}

namespace Pellow {
class ChatScroller;
class ClanChatViewModel;
class ClansTabViewModel;
class FriendsTabViewModel;
class ProfileButtonWidget;
class ViewModel;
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

// The social tab brought up on the sub-tab, as its sub-tab buttons switch it: the sub-tab's screen, or
// nothing when the screens have no social tab.
Pellow::ViewModel* OpenSocialTab(Pellow::SocialTabs tab);

// The friends tab brought up with its list (closing a chat shown in its place); nothing when the
// screens have no friends tab.
Pellow::FriendsTabViewModel* OpenFriendsList();
// The list's row of the player with this master id (an invite or a friend), or the local player's own
// row for the local id; nothing until the list has laid it out.
Pellow::ProfileButtonWidget* RowOf(const std::string& masterPlayerId);

// The texts of a chat's rows on screen (bubbles under `root` that are active), top to bottom.
std::vector<std::string> BubbleTexts(const vb::GameObject* root);
// The texts of a chat's clan notices on screen, top to bottom.
std::vector<std::string> NoticeTexts(const vb::GameObject* root);

// The clans tab, and the clan chat it shows (nothing while it shows none).
Pellow::ClansTabViewModel* ClansTab();
Pellow::ClanChatViewModel* OpenClanChat();

// The social badge's number: the one a badge of the social kind on screen shows, else the seen
// service's count (no such badge on screen); `source` says which.
int SocialBadge(std::string& source);

}  // namespace Velbrook::drive
