/*
 * Presses the real buttons of the friends list and its popups and checks what follows: the row's
 * squeeze and the screen it opens, the submit button's colour, and the share buttons' sound.
 * Buttons without an accessor are found by name below their popup or row. Animations are stepped
 * frame by frame, because a check made only at the end would miss the movement. Where nothing
 * should happen, counts taken beforehand are compared afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/input/Clipboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "foundation/utils/TransformDeepChildExtension.h"
#include "online/messaging/SharedMessagingUtils.h"
#include "tests/ui/social/SocialScreensFixture.h"
#include "ui/UISounds.h"
#include "engine/ui/RecycledList.h"
#include "ui/social/AddFriendByIDPopup.h"
#include "ui/social/FriendScroller.h"
#include "ui/social/InviteFriendsPopup.h"
#include "ui/social/ProfileButtonWidget.h"
#include "ui/social/ProfileUIController.h"
#include "engine/ui/Text.h"

namespace Pellow::test {
namespace {

class FriendsPopupsTest : public SocialScreensFixture {
protected:
    // The row of the friends list that shows `name`.
    ProfileButtonWidget* RowOf(FriendsListViewModel* list, const std::string& name) {
        // The row is matched by its profile object and not by the text it shows. Cells without a
        // profile widget are passed over, and null comes back when no row matches.
        auto friendProfile = FriendNamed(name);
        for (int c = 0; c < list->Scroller()->List()->cellCount(); ++c)
            if (auto* r = list->Scroller()->List()->Cell(c)->GetComponentInChildren<ProfileButtonWidget>(true))
                if (r->Profile() == friendProfile) return r;
        return nullptr;
    }
};

// A tap squeezes the row and lets it spring back to full size; taps quicker than the spring still
// leave it at full size. On a friend's row the tap also opens their chat; the avatar opens the profile.
TEST_F(FriendsPopupsTest, ARowTapSqueezesItAndQuickTapsLeaveItAtFullSize) {
    auto* list = ShowList();
    ASSERT_NE(list, nullptr);
    ProfileButtonWidget* own = list->OwnRow();
    vb::Button* tap = own->GetComponent<vb::Button>();
    ASSERT_NE(tap, nullptr);
    vb::Transform* t = own->transform();
    ASSERT_FLOAT_EQ(t->localScale().x, 1.0f);
    struct Case {
        const char* what;
        int taps;
        int framesBetween;
    };
    // Four frames of 0.02 seconds put the quick taps 0.08 seconds apart, so each new tap lands
    // while the row is still moving.
    for (const Case& c : {Case{"one tap", 1, 0}, Case{"three quick taps", 3, 4}}) {
        SCOPED_TRACE(c.what);
        float smallest = 1.0f;
        for (int p = 0; p < c.taps; ++p) {
            tap->Press();
            for (int f = 0; f < c.framesBetween; ++f) {
                vb::Engine::Step(0.02f);
                smallest = std::min(smallest, t->localScale().x);
            }
        }
        // The smallest scale is collected on each frame, because the row springs back and a single
        // later reading could miss the dip.
        for (int f = 0; f < 5; ++f) {
            vb::Engine::Step(0.02f);
            smallest = std::min(smallest, t->localScale().x);
        }
        EXPECT_LT(smallest, 0.99f) << "the row shrinks first";
        // A fortieth is 0.025, so the row should dip to about 0.975. The lower bound also shows
        // that quick taps do not add up to a deeper squeeze.
        EXPECT_GT(smallest, 0.97f) << "by about a fortieth";
        // Another 0.6 seconds let the spring finish. If a tap took the scale of the moment as the
        // resting size, quick taps would leave the row below 1.
        for (int f = 0; f < 30; ++f) vb::Engine::Step(0.02f);
        EXPECT_NEAR(t->localScale().x, 1.0f, 1e-5f);
        EXPECT_NEAR(t->localScale().y, 1.0f, 1e-5f);
    }
    EXPECT_TRUE(list->gameObject()->activeSelf()) << "the own row opens no chat";

    ProfileButtonWidget* ada = RowOf(list, "Ada");
    ASSERT_NE(ada, nullptr);
    // The avatar has a button of its own inside the row, so pressing it opens the profile and not
    // the chat.
    vb::Transform* avatar = TransformDeepChildExtension::FindDeepChild(ada->transform(), "Avatar");
    ASSERT_NE(avatar, nullptr);
    avatar->gameObject()->GetComponent<vb::Button>()->Press();
    auto* profilePopup = stack->GetViewModel<ProfileViewModel>();
    ASSERT_NE(profilePopup, nullptr);
    EXPECT_TRUE(profilePopup->ProfileOpen());
    EXPECT_EQ(profilePopup->Controller()->PlayerID()->text(), FriendNamed("Ada")->MasterPlayerID());
    // The profile is put away before the row itself is tapped, so the two results are not mixed.
    profilePopup->Hide();
    ada->GetComponent<vb::Button>()->Press();
    EXPECT_EQ(tab->OpenChannel(), SharedMessagingUtils::GetFriendChannelID(cSelf, FriendNamed("Ada")->MasterPlayerID()));
    // One frame is enough to see that the squeeze also starts on a tap that opens a chat.
    vb::Engine::Step(0.02f);
    EXPECT_LT(ada->transform()->localScale().x, 1.0f);
}

// The submit button that becomes pressable looks pressable at once, not a fade later.
TEST_F(FriendsPopupsTest, TheSubmitButtonLooksPressableTheMomentTheIdIsLongEnough) {
    auto* popup = stack->GetViewModelAndPushToTop<AddFriendByIDPopup>();
    ASSERT_NE(popup, nullptr);
    popup->ClanInvite(false);
    popup->Show();
    vb::Button* submit = popup->SubmitButton();
    ASSERT_NE(submit->targetGraphic(), nullptr);
    // The drawn tint is the state's colour times the multiplier. The two products must differ, or
    // the comparisons below would pass for either state.
    const vb::Color disabled = submit->colors().disabledColor * submit->colors().colorMultiplier;
    const vb::Color normal = submit->colors().normalColor * submit->colors().colorMultiplier;
    ASSERT_NE(disabled, normal);
    popup->PlayerIDInput()->SetText("AB");
    // Twenty frames let the fade to the disabled look end before the tint is compared.
    vb::Engine::StepFrames(20);
    EXPECT_EQ(submit->targetGraphic()->tint(), disabled);
    // Two characters are too few and three are enough. The tint is read before the next step, so a
    // fade to the normal look would be caught here.
    popup->PlayerIDInput()->SetText("ABC");
    EXPECT_TRUE(submit->interactable());
    EXPECT_EQ(submit->targetGraphic()->tint(), normal) << "no frame has passed";
    vb::Engine::StepFrames(3);
    EXPECT_EQ(submit->targetGraphic()->tint(), normal);
    popup->PlayerIDInput()->SetText("AB");  // too short again: the button fades back to its disabled look
    vb::Engine::StepFrames(20);
    EXPECT_FALSE(submit->interactable());
    EXPECT_EQ(submit->targetGraphic()->tint(), disabled);
}

// Each of the eight share buttons answers its press with the popup sound and does nothing else: the
// invite popup stays, nothing opens, nothing reaches the clipboard or the backend.
TEST_F(FriendsPopupsTest, EachOfTheEightShareButtonsOnlyAnswersWithASound) {
    auto* popup = stack->GetViewModelAndPushToTop<InviteFriendsPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Show();
    popup->Invite(false);
    auto* byId = stack->GetViewModel<AddFriendByIDPopup>();
    ASSERT_NE(byId, nullptr);
    vb::Engine::StepFrames(2);
    // The known text acts as a marker: a share button that copied something would replace it.
    vb::Clipboard::SetText("before");
    // The counts are taken once the popup is open, so dialogs and calls made by opening it are not
    // held against the buttons.
    const size_t dialogs = ui->shownConfirmationPopups().size();
    const size_t calls = backend.calls.size();
    int found = 0;
    for (const char* name : {"WhatsAppButton", "MessengerButton", "FacebookButton", "TwitterButton",
                             "InstagramButton", "VKButton", "EmailButton", "SMSButton"}) {
        SCOPED_TRACE(name);
        vb::Transform* at = TransformDeepChildExtension::FindDeepChild(popup->transform(), name);
        ASSERT_NE(at, nullptr);
        auto* button = at->gameObject()->GetComponent<vb::Button>();
        ASSERT_NE(button, nullptr);
        ++found;
        // Clearing before each press makes the list below hold this button's sounds alone, which
        // must be exactly one.
        UISounds::Clear();
        button->Press();
        EXPECT_EQ(UISounds::Played(), std::vector<std::string>{"GenericPopup"});
        EXPECT_TRUE(popup->Showing());
        EXPECT_FALSE(byId->Showing());
        EXPECT_EQ(vb::Clipboard::GetText(), "before");
    }
    EXPECT_EQ(found, 8);
    EXPECT_EQ(ui->shownConfirmationPopups().size(), dialogs);
    EXPECT_EQ(backend.calls.size(), calls);
    // The add-by-id button is the one that opens something.
    auto* add = TransformDeepChildExtension::FindDeepChild(popup->transform(), "AddByIdButton");
    ASSERT_NE(add, nullptr);
    // This press opens the same popup that had to stay closed above, which shows that those checks
    // were able to fail.
    add->gameObject()->GetComponent<vb::Button>()->Press();
    EXPECT_TRUE(byId->Showing());
}

}  // namespace
}  // namespace Pellow::test
