/*
 * Finds the game's screens and rows for the driver, works them through their own buttons, and
 * reads back what they show. Most lookups start at UI() and go through Stack(), and a null on the
 * way becomes a null result. Rows, bubbles and badges are searched for among the live objects on
 * each call, so the result holds for the moment of asking. Callers that wait for a screen to fill
 * ask again on a later frame.
 */
#include "app/src/DriveScreens.h"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "online/backend/PellowProfile.h"
#include "online/social/SeenService.h"
#include "ui/GenericPopup.h"
#include "ui/ViewStack.h"
#include "ui/chat/ChatRows.h"
#include "ui/menu/MainMenuTabButton.h"
#include "ui/menu/MainTabMenu.h"
#include "ui/chat/ChatScroller.h"
#include "ui/chat/ClanChatViewModel.h"
#include "ui/clans/ClansTabViewModel.h"
#include "ui/chat/NotificationBadge.h"
#include "ui/social/FriendCellView.h"
#include "ui/social/FriendsListViewModel.h"
#include "ui/social/FriendsTabViewModel.h"
#include "ui/social/ProfileButtonWidget.h"
#include "ui/social/SocialTabButton.h"
#include "ui/social/SocialTabMenu.h"
#include "ui/social/SocialViewModel.h"

namespace Velbrook::drive {

using Pellow::ServiceLocator::Service;

Pellow::UIService* UI() { return Service<Pellow::UIService>::Get(); }

Pellow::ViewStack* Stack() {
    auto* ui = UI();
    return ui ? ui->ViewStack() : nullptr;
}

// Popups already listed are skipped by starting at the list's present length, so the watch has to
// be made before the action whose popup is awaited.
PopupWatch::PopupWatch() : _seen(UI() ? UI()->shownConfirmationPopups().size() : 0) {}

std::optional<Pellow::UIService::ConfirmationPopup> PopupWatch::Take() {
    auto* ui = UI();
    if (!ui || ui->shownConfirmationPopups().size() <= _seen) return std::nullopt;
    // Popups are handed out one a call in the order shown: with 3 listed at the start and 5 now,
    // two calls give entries 3 and 4, and a third gives nothing. The entry is copied before OK is
    // pressed.
    auto popup = ui->shownConfirmationPopups()[_seen++];
    // Closed as the player would, so that the next command starts on a clear screen.
    if (auto* shared = ui->GenericPopup(); shared && shared->Showing()) shared->OnOKPressed();
    return popup;
}

Pellow::ViewModel* OpenSocialTab(Pellow::SocialTabs which) {
    auto* stack = Stack();
    auto* social = stack ? stack->GetViewModel<Pellow::SocialViewModel>() : nullptr;
    auto* menu = social ? social->TabMenu() : nullptr;
    // A menu found here means Stack() was not null, and so neither was UI(), which is used below
    // without a check of its own.
    if (!menu) return nullptr;
    // The tab bar's social tab, the bar brought up first as the game does on going back to the menu
    // (a new player starts in the tutorial's level, where the bar is hidden).
    if (auto* bar = UI()->MainTabMenu(); bar && !social->gameObject()->activeInHierarchy()) {
        // Taken when the social screen is not active in the hierarchy. The bar is shown first,
        // then the button that leads to this very screen is pressed.
        bar->Show();
        for (auto* button : bar->LiveTabButtons())
            if (button->MenuViewModel() == social) button->OnPressed();
    }
    social->Show();
    for (auto* button : menu->TabButtons()) {
        if (button->MenuType() != which) continue;
        // A tab already chosen was shown with the social tab.
        if (!button->ActiveTab()) button->OnPressed();
        return button->MenuViewModel();
    }
    return nullptr;
}

Pellow::FriendsTabViewModel* OpenFriendsList() {
    // The cast also gives null when OpenSocialTab found nothing, so a missing social tab and a
    // screen of another type both lead to the fallback.
    auto* tab = dynamic_cast<Pellow::FriendsTabViewModel*>(OpenSocialTab(Pellow::SocialTabs::Friends));
    if (!tab) {
        // Screens without the social tab: the friends tab on its own.
        auto* stack = Stack();
        tab = stack ? stack->GetViewModel<Pellow::FriendsTabViewModel>() : nullptr;
        if (!tab) return nullptr;
        tab->transform()->SetAsLastSibling();
        tab->Show();
    }
    tab->OpenFriendsList();
    return tab;
}

Pellow::ProfileButtonWidget* RowOf(const std::string& masterPlayerId) {
    // The local player's row comes from the list itself, not from the search through friend cells,
    // and counts once it has a profile.
    if (masterPlayerId == Pellow::ClientPlayerInfo::MasterPlayerID()) {
        auto* stack = Stack();
        auto* list = stack ? stack->GetViewModel<Pellow::FriendsListViewModel>() : nullptr;
        auto* own = list ? list->OwnRow() : nullptr;
        return own && own->Profile() ? own : nullptr;
    }
    for (auto* cell : vb::GameObject::FindObjectsOfType<Pellow::FriendCellView>()) {
        auto* row = cell->Row();
        // An inactive row, or one whose profile is not set yet, is passed over. The null that
        // follows means "not there yet" to the session's commands, which ask again next frame.
        if (row && row->gameObject()->activeInHierarchy() && row->Profile() && row->Profile()->MasterPlayerID() == masterPlayerId)
            return row;
    }
    return nullptr;
}

std::vector<std::string> BubbleTexts(const vb::GameObject* root) {
    std::vector<Pellow::ChatBubbleMessage*> bubbles;
    if (root)
        for (auto* bubble : root->GetComponentsInChildren<Pellow::ChatBubbleMessage>())
            if (bubble->MessageText()) bubbles.push_back(bubble);
    // A larger y is higher on the screen: rows at 120, 300 and 210 come out as 300, 210, 120. Rows
    // at the same height keep the order they were found in.
    std::stable_sort(bubbles.begin(), bubbles.end(), [](auto* a, auto* b) {
        return a->transform()->position().y > b->transform()->position().y;
    });
    std::vector<std::string> texts;
    for (auto* bubble : bubbles) texts.push_back(bubble->MessageText()->text());
    return texts;
}

std::vector<std::string> NoticeTexts(const vb::GameObject* root) {
    std::vector<Pellow::ChatClanNotification*> notices;
    if (root)
        for (auto* notice : root->GetComponentsInChildren<Pellow::ChatClanNotification>())
            if (notice->DisplayText()) notices.push_back(notice);
    std::stable_sort(notices.begin(), notices.end(), [](auto* a, auto* b) {
        return a->transform()->position().y > b->transform()->position().y;
    });
    std::vector<std::string> texts;
    for (auto* notice : notices) texts.push_back(notice->DisplayText()->text());
    return texts;
}

Pellow::ClansTabViewModel* ClansTab() {
    auto* stack = Stack();
    return stack ? stack->GetViewModel<Pellow::ClansTabViewModel>() : nullptr;
}

Pellow::ClanChatViewModel* OpenClanChat() {
    auto* tab = ClansTab();
    auto* chat = tab ? tab->ClanChat() : nullptr;
    // Three things must hold: the tab has a chat, that chat is active on screen, and it has a
    // clan.
    return chat && chat->gameObject()->activeInHierarchy() && chat->Clan() ? chat : nullptr;
}

int SocialBadge(std::string& source) {
    for (auto* badge : vb::GameObject::FindObjectsOfType<Pellow::NotificationBadge>()) {
        // The first active badge of the social kind decides the result; those of other kinds or on
        // hidden screens are passed over.
        if (badge->Type() != Pellow::SeenType::Social || !badge->gameObject()->activeInHierarchy()) continue;
        source = "badge";
        // A badge with its container hidden reads as 0, and `source` still says "badge".
        if (!badge->Container() || !badge->Container()->activeSelf() || !badge->CountText()) return 0;
        const std::string& text = badge->CountText()->text();
        int value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Text that does not start with a number gives -1, a value no `wait badge` count can
        // equal.
        return ec == std::errc() ? value : -1;
    }
    source = "counts";
    auto* seen = Service<Pellow::SeenService>::Get();
    return seen ? seen->GetUnseenCountForType(Pellow::SeenType::Social) : 0;
}

}  // namespace Velbrook::drive
