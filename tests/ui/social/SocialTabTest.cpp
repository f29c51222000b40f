/*
 * Checks the social screen as a container: its tab menu with the Clans and Friends buttons, the
 * offline panel and the way sub-tab screens are placed and hidden. The tests open it through
 * ShowSocial, press or disable tab buttons, and compare the menu's active button with the screens
 * that are switched on. The last test asks the interface service directly which screen belongs to
 * a tab.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/ui/social/SocialScreensFixture.h"
#include "ui/UISounds.h"
#include "ui/clans/ClansTabViewModel.h"
#include "ui/social/SocialTabButton.h"
#include "ui/social/SocialTabMenu.h"
#include "ui/social/SocialViewModel.h"
#include "ui/widgets/GreyscaleEffect.h"

namespace Pellow::test {
namespace {

// The social main tab of the main menu's scene, with its Clans and Friends sub-tabs.
class SocialTabTest : public SocialScreensFixture {
protected:
    // Returns null on failure instead of using a fatal check, which GoogleTest allows only in
    // functions returning void. It also sets the member that Buttons reads, so it has to run
    // first.
    SocialViewModel* ShowSocial() {
        social = stack->GetViewModelAndPushToTop<SocialViewModel>();
        EXPECT_NE(social, nullptr);
        if (!social) return nullptr;
        social->Show();
        vb::Engine::StepFrames(2);
        return social;
    }
    std::vector<SocialTabButton*> Buttons() const { return social->TabMenu()->TabButtons(); }
    SocialViewModel* social = nullptr;
};

// Ties together the button order, the default tab and the screens: position 1 must be the active
// button, its screen must be on, and the Clans screen must be off.
TEST_F(SocialTabTest, TheDefaultTabIsTheButtonAtItsListPositionAndItsScreenFillsTheContainer) {
    ASSERT_NE(ShowSocial(), nullptr);
    auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    // Listed Clans first; the scene's default tab is Friends, position 1.
    EXPECT_EQ(buttons[0]->MenuType(), SocialTabs::Clans);
    EXPECT_EQ(buttons[1]->MenuType(), SocialTabs::Friends);
    EXPECT_EQ(social->TabMenu()->ActiveTab(), buttons[1]);
    EXPECT_TRUE(buttons[1]->ActiveTab());
    EXPECT_FALSE(buttons[0]->ActiveTab());
    auto* friends = stack->GetViewModel<FriendsTabViewModel>();
    auto* clans = stack->GetViewModel<ClansTabViewModel>();
    ASSERT_NE(friends, nullptr);
    ASSERT_NE(clans, nullptr);
    EXPECT_EQ(buttons[1]->MenuViewModel(), friends);
    EXPECT_EQ(buttons[0]->MenuViewModel(), clans);
    EXPECT_TRUE(friends->gameObject()->activeSelf());
    EXPECT_FALSE(clans->gameObject()->activeSelf());
    // Both screens sit in the menu's container, stretched over it.
    EXPECT_EQ(friends->transform()->parent(), clans->transform()->parent());
    // A screen directly under the stack would not have been moved into the menu's container.
    EXPECT_NE(friends->transform()->parent(), stack->transform());
    auto* r = friends->RectTransform();
    EXPECT_EQ(r->offsetMin(), vb::Vector2(0, 0));
    EXPECT_EQ(r->offsetMax(), vb::Vector2(0, 0));
    // The active look: the selected colour at full opacity; the other at 0.6.
    EXPECT_EQ(buttons[1]->ButtonImage()->color(), buttons[1]->SelectedColor());
    EXPECT_EQ(buttons[0]->ButtonImage()->color(), buttons[0]->UnselectedColor());
    EXPECT_FLOAT_EQ(buttons[1]->CanvasGroup()->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(buttons[0]->CanvasGroup()->alpha(), 0.6f);
}

// A press counts only if it changes the tab, and then it gives one click sound. The table runs in
// sequence, so the state after one row is the start of the next.
TEST_F(SocialTabTest, PressingTheActiveTabChangesNothingAndPlaysNoSound) {
    ASSERT_NE(ShowSocial(), nullptr);
    auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    auto* friends = stack->GetViewModel<FriendsTabViewModel>();
    auto* clans = stack->GetViewModel<ClansTabViewModel>();
    struct Press {
        int button;
        int activeAfter;
        int clicks;
    };
    const std::vector<Press> presses = {
        {1, 1, 0},  // Friends is already active
        {0, 0, 1},  // to Clans
        {0, 0, 0},  // Clans again
        {1, 1, 1},  // back to Friends
    };
    for (size_t i = 0; i < presses.size(); ++i) {
        SCOPED_TRACE(i);
        // Cleared before each press, so the expected count is 0 or 1 and does not add up over the
        // rows.
        UISounds::Clear();
        buttons[static_cast<size_t>(presses[i].button)]->OnPressed();
        const int active = presses[i].activeAfter;
        EXPECT_EQ(social->TabMenu()->ActiveTab(), buttons[static_cast<size_t>(active)]);
        EXPECT_TRUE(buttons[static_cast<size_t>(active)]->ActiveTab());
        // With two tabs at positions 0 and 1, one minus the active position is the other button.
        EXPECT_FALSE(buttons[static_cast<size_t>(1 - active)]->ActiveTab());
        EXPECT_EQ(friends->gameObject()->activeSelf(), active == 1);
        EXPECT_EQ(clans->gameObject()->activeSelf(), active == 0);
        EXPECT_EQ(UISounds::Count("GenericClick"), presses[i].clicks);
    }
    // A later show re-shows the sub-tab chosen last.
    social->Hide();
    // Hides the sub-tab's screen by itself as well, so that finding it active afterwards proves
    // the social screen's show turned it on again.
    friends->Hide();
    ShowSocial();
    EXPECT_TRUE(friends->gameObject()->activeSelf());
    EXPECT_EQ(social->TabMenu()->ActiveTab(), buttons[1]);
}

// The panel has to be right in two ways: on every show, and in the middle of a show when the
// online mode changes. The loop covers the first show and a repeated one while offline.
TEST_F(SocialTabTest, TheOfflinePanelShowsOnEveryShowWhileOfflineAndGoesAtOnceWhenOnlineModeComesOn) {
    ASSERT_NE(ShowSocial(), nullptr);
    ASSERT_NE(social->OfflinePanel(), nullptr);
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        EXPECT_TRUE(social->OfflinePanel()->activeSelf());
        social->Hide();
        ShowSocial();
    }
    network->SetOnlineModeForTests(true);
    // Checked without a new show, so the panel must react to the mode change itself. The show that
    // follows makes sure it does not bring the panel back.
    EXPECT_FALSE(social->OfflinePanel()->activeSelf());
    social->Hide();
    ShowSocial();
    EXPECT_FALSE(social->OfflinePanel()->activeSelf());
    network->SetOnlineModeForTests(false);
    EXPECT_TRUE(social->OfflinePanel()->activeSelf());
}

// Disabling a tab button keeps it pressable, but a press then gives just a notification. The
// active tab must stay Friends and the click sound must not play.
TEST_F(SocialTabTest, ADisabledButtonIsGreyAndOnlySaysSo) {
    ASSERT_NE(ShowSocial(), nullptr);
    auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    SocialTabButton* clansButton = buttons[0];
    clansButton->SetDisabledState(true);
    EXPECT_TRUE(clansButton->Locked());
    auto* grey = clansButton->GetComponent<GreyscaleEffect>();
    ASSERT_NE(grey, nullptr);
    EXPECT_TRUE(grey->enabled());
    UISounds::Clear();
    clansButton->OnPressed();
    // Gives a tab change that comes some frames after the press time to show up before the checks.
    vb::Engine::StepFrames(10);
    EXPECT_EQ(social->TabMenu()->ActiveTab(), buttons[1]);
    EXPECT_EQ(UISounds::Count("GenericClick"), 0);
    ASSERT_FALSE(notifications->shownTexts().empty());
    EXPECT_EQ(notifications->shownTexts().back(), "Temporarily disabled");
    clansButton->SetDisabledState(false);
    // The effect component stays on the button and is switched off, so the pointer fetched earlier
    // is still the one to check.
    EXPECT_FALSE(grey->enabled());
}

TEST_F(SocialTabTest, TheFriendsListStaysInsideTheTabThatTheStartUpMovedItOutOf) {
    // The start-up puts nested screens on the interface's stack too, which moves them under it.
    auto* friends = stack->GetViewModel<FriendsTabViewModel>();
    ASSERT_NE(friends, nullptr);
    FriendsListViewModel* list = friends->FriendsList();
    ASSERT_NE(list, nullptr);
    // Repeats by hand what the start-up does. The check below confirms that the list has really
    // left its tab, without which the later parent check would prove nothing.
    stack->PushViewModel(list);
    ASSERT_EQ(list->transform()->parent(), stack->transform());
    ASSERT_NE(ShowSocial(), nullptr);
    EXPECT_EQ(list->transform()->parent(), friends->transform());
    EXPECT_TRUE(list->gameObject()->activeInHierarchy());
    // Hidden with the social tab, as when a level starts.
    social->Hide();
    // Hiding the social screen reaches the list only through the parent chain, so a list left
    // directly under the stack would stay visible here.
    EXPECT_FALSE(list->gameObject()->activeInHierarchy());
}

// Each known tab type must give the same screen the stack holds. A value outside the enum, here 7,
// must give null and one logged error that contains the number.
TEST_F(SocialTabTest, TheInterfaceServiceFindsEachSubTabsScreenAndNamesAnUnknownOne) {
    struct Case {
        SocialTabs type;
        ViewModel* expected;
    };
    const std::vector<Case> cases = {
        {SocialTabs::Friends, stack->GetViewModel<FriendsTabViewModel>()},
        {SocialTabs::Clans, stack->GetViewModel<ClansTabViewModel>()},
        {static_cast<SocialTabs>(7), nullptr},
    };
    std::vector<std::string> errors;
    // The listener writes into a local vector, so it is removed before the fatal check below,
    // which could otherwise leave the test with the listener still registered.
    int listener = vb::Log::AddListener([&](const vb::LogEntry& e) {
        if (e.level == vb::LogLevel::Error) errors.push_back(e.text);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(ui->GetViewModelFromSocialType(c.type), c.expected);
    }
    vb::Log::RemoveListener(listener);
    // Two nulls would also have compared equal in the loop, so the expected screens are checked to
    // exist.
    EXPECT_NE(cases[0].expected, nullptr);
    EXPECT_NE(cases[1].expected, nullptr);
    // Exactly one error also means that the two known types were found without logging any.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "No type set up for MainTabMenu '7'");
    // The main tab Social is the social screen.
    EXPECT_EQ(ui->GetViewModelFromType(MainTabMenuType::Social), stack->GetViewModel<SocialViewModel>());
    EXPECT_NE(stack->GetViewModel<SocialViewModel>(), nullptr);
}

}  // namespace
}  // namespace Pellow::test
