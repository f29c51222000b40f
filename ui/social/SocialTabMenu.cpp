/*
 * Fits the sub-tab screens into one container and keeps a single one showing. The first Show runs
 * Init, which fetches each button's screen by its type, moves it into the container and hands the
 * button a callback. A press then comes back through OnTabPressed, which hides the screens, shows
 * the chosen one and remembers its button, so a later Show reopens the same sub-tab.
 */
#include "ui/social/SocialTabMenu.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "foundation/services/Service.h"
#include "ui/UIService.h"
#include "ui/ViewModel.h"
#include "ui/social/FriendsListViewModel.h"
#include "ui/social/FriendsTabViewModel.h"
#include "ui/social/SocialTabButton.h"

namespace Pellow {

VB_COMPONENT(SocialTabMenu);

void SocialTabMenu::Serialize(vb::FieldIO& io) {
    io("_defaultTab", _defaultTab);
    io("_menuContainer", _menuContainer);
    io("_tabButtons", _tabButtons);
}

// Empty entries are left out, so a position in the result can differ from one in _tabButtons: with
// the first entry empty, the second button comes out at index 0.
std::vector<SocialTabButton*> SocialTabMenu::TabButtons() const {
    std::vector<SocialTabButton*> out;
    for (auto& b : _tabButtons)
        if (b) out.push_back(b.get());
    return out;
}

void SocialTabMenu::KeepInside(ViewModel* screen) {
    // The start-up moves every screen it finds, nested ones too, onto the interface's stack: the
    // friends tab's list goes back inside the tab, so that it shows only where the tab does.
    if (auto* friends = dynamic_cast<FriendsTabViewModel*>(screen))
        if (auto* list = friends->FriendsList(); list && list->transform()->parent() != friends->transform())
            list->transform()->SetParent(friends->transform(), false);
}

void SocialTabMenu::Show() {
    if (!_initiated) Init();
    // No tab is active when the default position lies outside the list or its entry is empty;
    // nothing is shown then.
    if (!_activeTab) return;
    if (ViewModel* screen = _activeTab->MenuViewModel()) screen->Show();
    _activeTab->SetActiveState(true);
}

void SocialTabMenu::Init() {
    _uiManager = ServiceLocator::Service<UIService>::Get();
    for (auto& ref : _tabButtons) {
        SocialTabButton* button = ref.get();
        if (!button) continue;
        ViewModel* screen = _uiManager ? _uiManager->GetViewModelFromSocialType(button->MenuType()) : nullptr;
        if (screen && _menuContainer) {
            screen->transform()->SetParent(_menuContainer->transform(), false);
            // Runs after the screen has its new parent, so a friends list put back inside the tab
            // follows it into the container.
            KeepInside(screen);
            if (auto* r = screen->GetComponent<vb::RectTransform>()) {
                // Anchors at opposite corners with zero offsets make the screen fill the container
                // and follow its size.
                r->SetAnchors({0, 0}, {1, 1});
                r->SetOffsetMin({0, 0});
                r->SetOffsetMax({0, 0});
            }
        }
        // The button stores this callback, so it holds a Ref that is tested on each press instead
        // of a bare pointer to the menu.
        vb::Ref<SocialTabMenu> self(this);
        button->Init(
            [self](SocialTabButton* pressed) {
                if (self) self->OnTabPressed(pressed);
            },
            screen, false);
    }
    // The default tab is a list position, not a type: the scene lists the buttons by tab value.
    const size_t index = static_cast<size_t>(_defaultTab);
    // Friends has the value 1 and so picks the second entry. A negative value turns into a huge
    // size_t, which the bounds test rejects as well.
    if (index < _tabButtons.size()) _activeTab = _tabButtons[index];
    _initiated = true;
}

// Hides every screen before showing one, so the order of the buttons does not matter. A null
// button leaves all screens hidden but keeps _activeTab, which the next Show brings back.
void SocialTabMenu::OnTabPressed(SocialTabButton* button) {
    for (auto& b : _tabButtons) {
        if (!b) continue;
        if (ViewModel* screen = b->MenuViewModel()) screen->Hide();
        b->SetActiveState(false);
    }
    if (!button) return;
    if (ViewModel* screen = button->MenuViewModel()) screen->Show();
    button->SetActiveState(true);
    _activeTab = button;
}

}  // namespace Pellow
