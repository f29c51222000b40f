/*
 * Drives the friends screens against the fake backend: the list with its rows and count line,
 * adding by ID, the profile popup, reporting, blocking, removing and the step into a friend's
 * chat. A test usually serves players, refreshes the friends list, shows a screen through the view
 * model stack and presses what a player would press. It then reads back the widgets, the requests
 * the backend counted, the sounds and the last confirmation dialog. Answers arrive within the call
 * that asked for them, so the checks follow a press directly. To test a refusal, a test replaces
 * the backend's answer for that function before it presses.
 */
#include <gtest/gtest.h>

#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/Text.h"
#include "tests/ui/social/SocialScreensFixture.h"
#include "online/messaging/SharedMessagingUtils.h"
#include "ui/UISounds.h"
#include "ui/chat/FriendChatViewModel.h"
#include "ui/social/FriendsTabViewModel.h"
#include "ui/social/AddFriendByIDPopup.h"
#include "ui/social/FriendListData.h"
#include "ui/social/ProfileBarWidgetArea.h"
#include "ui/social/BlockPlayerViewModel.h"
#include "ui/social/FriendScroller.h"
#include "ui/social/OnlineStatusUI.h"
#include "ui/social/ProfileDropdownButton.h"
#include "ui/social/ProfileDropdownOptions.h"
#include "ui/social/ProfileUIController.h"
#include "ui/social/RemoveFriendViewModel.h"
#include "ui/social/ReportViewModel.h"

namespace Pellow::test {
namespace {

using vb::Localization;

// An empty subclass gives these tests their own suite name while they share the fixture's login,
// clock and three players.
class FriendsScreensTest : public SocialScreensFixture {};

// The list puts a header above the invites and another above the friends, so Ivy, Ada and Bo make
// 2 + 3 = 5 entries. Pen, tagged as pending, is a request the player sent and adds neither a row
// nor a header.
TEST_F(FriendsScreensTest, OneInviteAndTwoFriendsMakeFiveCellsAndTheCountLine) {
    Serve("A000000000000009", "B000000000000009", "Pen", {"pending"}, 5);  // sent requests are not listed
    Refresh();
    auto* list = ShowList();
    auto& data = list->Scroller()->Data();
    ASSERT_EQ(data.size(), 5u);
    std::vector<float> heights;
    for (auto& row : data) heights.push_back(row->CellHeight);
    // Headers are 60 high and profile rows 125, so this reads as invite header, Ivy, friends
    // header, Ada, Bo.
    EXPECT_EQ(heights, (std::vector<float>{60, 125, 60, 125, 125}));
    // The total is the two friends; neither Ivy's invite nor the request to Pen adds to it.
    EXPECT_EQ(list->FriendsOnlineText()->text(), "0/2 Online");
    // The visible cells show the invite's row in Invite mode and the friends in Message mode.
    std::vector<std::string> shown;
    // The list has its own set of cells, so one can be missing or switched off and is skipped.
    // Header entries drop out at the inner check, which wants a profile row that is active in the
    // hierarchy.
    for (int c = 0; c < list->Scroller()->List()->cellCount(); ++c) {
        auto* cell = list->Scroller()->List()->Cell(c);
        if (!cell || !cell->activeSelf()) continue;
        if (auto* row = cell->GetComponentInChildren<ProfileButtonWidget>(); row && row->gameObject()->activeInHierarchy())
            shown.push_back(row->Profile()->DisplayName() + ":" + std::to_string(int(row->CurrentMode())));
    }
    // The number after the name is the row's mode, 2 for Invite and 3 for Message. Comparing the
    // whole vector also fixes the order, with the invite above the friends.
    EXPECT_EQ(shown, (std::vector<std::string>{"Ivy:2", "Ada:3", "Bo:3"}));
    // Without invites the invite header goes.
    backend.friends.erase(backend.friends.begin());
    // The entry just erased is Ivy, because the fixture serves her first. What stays is the
    // friends header, Ada and Bo, which makes three entries with the 60 high header on top.
    Refresh();  // the list redraws on the friends list's event
    EXPECT_EQ(list->Scroller()->Data().size(), 3u);
    EXPECT_EQ(list->Scroller()->Data()[0]->CellHeight, 60);
}

// The own row uses the same widget as the friends' rows, so its mode has to turn off what makes no
// sense for oneself. The name Sam comes from the read-only data the fixture writes before the list
// is shown.
TEST_F(FriendsScreensTest, TheOwnRowShowsNoActionAndNoPresence) {
    auto* list = ShowList();
    ProfileButtonWidget* own = list->OwnRow();
    ASSERT_TRUE(own->Profile());
    EXPECT_EQ(own->CurrentMode(), ProfileButtonWidget::Mode::OwnProfile);
    EXPECT_FALSE(own->OnlineStatus()->gameObject()->activeSelf());
    EXPECT_EQ(own->DisplayName()->text(), "Sam");
}

// A display name is chosen by another player, so it must reach the label unchanged and must not be
// read as markup. The sample holds a bold tag and the Unicode right-to-left override, and both
// have to come out as typed.
TEST_F(FriendsScreensTest, PeerNamesAreShownAsTextNotMarkup) {
    Serve("A000000000000008", "B000000000000008", "<b>X</b>\u202E", {}, 5);
    Refresh();
    auto* list = ShowList();
    // Without this flag the test would pass when no cell holds the player, since the checks inside
    // the loop would then not run.
    bool found = false;
    for (int c = 0; c < list->Scroller()->List()->cellCount(); ++c)
        if (auto* row = list->Scroller()->List()->Cell(c)->GetComponentInChildren<ProfileButtonWidget>(true))
            if (row->Profile() && row->Profile()->MasterPlayerID() == "A000000000000008") {
                found = true;
                EXPECT_FALSE(row->DisplayName()->supportRichText());
                EXPECT_EQ(row->DisplayName()->text(), "<b>X</b>\u202E");
            }
    EXPECT_TRUE(found);
}

// Checks the status twice, first as the static text function at chosen ages and then as the live
// widget. Ages are set by moving the debug clock relative to Ada's last-seen time, and her record
// stays as it was.
TEST_F(FriendsScreensTest, OnlineStatusFollowsTheClockAroundTheHour) {
    auto* list = ShowList();
    auto ada = FriendNamed("Ada");
    ASSERT_TRUE(ada);
    struct Case {
        int seconds;
        std::string text;
        bool onlineIcon;
    };
    const vb::DateTime seen = ada->GetPlayerFriend()->LastSeenOnline();
    // The hour itself still belongs to the recent range: 3600 seconds gives the recently-online
    // text and 3601 gives the last-online text. The last case ends in a space because a relative
    // date follows it, which is why the text is compared as a prefix.
    const std::vector<Case> cases = {
        {5 * 60, Localization::Get("online"), true},
        {60 * 60, Localization::Get("online-recently"), false},
        {60 * 60 + 1, Localization::Get("last-online") + " ", false},
    };
    // Looks up the status widget in Ada's own row, so the second half runs on a widget that the
    // list has built.
    OnlineStatusUI* widget = nullptr;
    for (int c = 0; c < list->Scroller()->List()->cellCount(); ++c)
        if (auto* row = list->Scroller()->List()->Cell(c)->GetComponentInChildren<ProfileButtonWidget>(true))
            if (row->Profile() == ada) widget = row->OnlineStatus();
    // Has to be a fatal check, as the widget is dereferenced further down.
    ASSERT_NE(widget, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The clock moves and the function gets the new time as an argument, so the result depends
        // on the difference: the last-seen time plus 300 seconds counts as online.
        TimeService::SetDebugTime(seen + vb::TimeSpan::FromSeconds(c.seconds));
        bool online = false;
        std::string line = OnlineStatusUI::StatusText(*ada->GetPlayerFriend(), TimeService::TimeNow(), online);
        EXPECT_EQ(online, c.onlineIcon);
        EXPECT_EQ(line.substr(0, c.text.size()), c.text);
        if (c.seconds > 3600) EXPECT_GT(line.size(), c.text.size()) << "with the relative date";
    }
    // The widget follows the clock once a second while enabled, and at once after a re-enable.
    TimeService::SetDebugTime(seen + vb::TimeSpan::FromMinutes(5));
    // Starts the widget at an age of five minutes, where the icon shows, so that the change at
    // thirty minutes can be seen.
    widget->Init(ada);
    EXPECT_TRUE(widget->ShowsOnlineIcon());
    TimeService::SetDebugTime(seen + vb::TimeSpan::FromMinutes(30));
    // Seventy frames are enough for the once-a-second update to run; the widget is not initialised
    // again in between.
    vb::Engine::StepFrames(70);
    EXPECT_FALSE(widget->ShowsOnlineIcon());
    widget->gameObject()->SetActive(false);
    TimeService::SetDebugTime(seen + vb::TimeSpan::FromMinutes(5));
    // No frame is stepped between this and the check, so the icon must be brought up to date by
    // the enabling itself and not by the next timed update.
    widget->gameObject()->SetActive(true);
    EXPECT_TRUE(widget->ShowsOnlineIcon());
}

// The button's state follows the text length: empty and AB leave it off, ABC turns it on. The ID
// is otherwise sent as typed, with no trimming, shortening or clean-up, and the backend decides
// whether such a player exists.
TEST_F(FriendsScreensTest, AddByIdNeedsThreeCharactersAndSendsTheTextAsTyped) {
    auto* popup = stack->GetViewModelAndPushToTop<AddFriendByIDPopup>();
    ASSERT_NE(popup, nullptr);
    // Sets friend mode before the show; the same popup also has a clan-invite mode, in which a
    // submit sends no friend request.
    popup->ClanInvite(false);
    popup->Show();
    EXPECT_FALSE(popup->SubmitButton()->interactable());
    popup->PlayerIDInput()->SetText("AB");
    EXPECT_FALSE(popup->SubmitButton()->interactable());
    popup->PlayerIDInput()->SetText("ABC");
    EXPECT_TRUE(popup->SubmitButton()->interactable());
    // 302 characters, ending in a double quote and an apostrophe. The expected request is built
    // with the JSON library, so the quote has to arrive properly escaped and the text at full
    // length.
    const std::string odd = std::string(300, 'Q') + "\"'";
    popup->PlayerIDInput()->SetText(odd);
    // Replaces the plain success answer from the fixture. The refusal carries no game code, only a
    // backend code, and that case ends in the text for a player who could not be found.
    backend.functions["SendFriendRequest"] = [](const std::string&) {
        return vb::hosted::FakeGameBackend::Answer::Ok(R"({"success":false,"pellowErrorCode":null,"playFabErrorCode":1001})");
    };
    popup->OnSubmit();
    EXPECT_EQ(backend.Count("SendFriendRequest " + vb::Json({{"titleDataVersion", "development"}, {"friendPlayFabId", odd}}).dump()), 1);
    ASSERT_TRUE(LastDialog());
    EXPECT_EQ(LastDialog()->body, Localization::Get("could-not-find-player"));
    EXPECT_TRUE(popup->Showing()) << "a refusal keeps the popup open";
    EXPECT_FALSE(ui->SpinnerShown());
}

// Eight codes have a term of their own. The rest of the table shares the term for a player who
// could not be found: three codes that do not fit this popup and the refusal without a game code.
TEST_F(FriendsScreensTest, EachGameCodeOfARefusalHasItsTerm) {
    const std::vector<std::pair<std::optional<PellowErrorCode>, std::string>> table = {
        {PellowErrorCode::Unknown, "unknown-error"},
        {PellowErrorCode::FriendLimitReached, "friend-limit-reached"},
        {PellowErrorCode::FriendLimitReachedOnAdd, "friend-limit-reached-on-add"},
        {PellowErrorCode::FriendLimitReachedAfterReferral, "friend-limit-reached-after-referral"},
        {PellowErrorCode::PlayerOnBlockedList, "player-on-blocked-list"},
        {PellowErrorCode::AlreadyFriends, "already-friends"},
        {PellowErrorCode::CannotAddYourselfAsFriend, "cannot-add-yourself-as-friend"},
        {PellowErrorCode::AlreadySentFriendRequest, "already-sent-friend-request"},
        {PellowErrorCode::FunctionResultToLarge, "could-not-find-player"},
        {PellowErrorCode::TaskFaulted, "could-not-find-player"},
        {PellowErrorCode::ExceededChangeNameAmount, "could-not-find-player"},
        {std::nullopt, "could-not-find-player"},
    };
    for (auto& [code, term] : table) EXPECT_EQ(AddFriendByIDPopup::TermOf(code), term) << term;
}

// The request and the reload of the friends list are separate calls, and the outcome shown to the
// player belongs to the request. A failed reload must therefore not turn the success into an
// error, keep the popup open or leave the spinner running.
TEST_F(FriendsScreensTest, ASentRequestIsReportedAsSentEvenWhenTheListRefreshFails) {
    auto* popup = stack->GetViewModelAndPushToTop<AddFriendByIDPopup>();
    popup->ClanInvite(false);
    popup->Show();
    popup->PlayerIDInput()->SetText("C000000000000001");
    // Set after the fixture's own refresh has succeeded, so the failure can only hit list loads
    // made from here on.
    backend.failing["GetFriendsList"] = {vb::hosted::BackendErrorCode::ConnectionError, "down"};
    UISounds::Clear();
    popup->OnSubmit();
    ASSERT_TRUE(LastDialog());
    EXPECT_EQ(LastDialog()->body, Localization::Get("add-friend-request-success-body"));
    EXPECT_EQ(UISounds::Count("GenericSuccess"), 1);
    EXPECT_FALSE(popup->Showing());
    EXPECT_FALSE(ui->SpinnerShown());
    // In clan-invite mode the submit does nothing.
    popup->ClanInvite(true);
    popup->Show();
    popup->PlayerIDInput()->SetText("C000000000000002");
    popup->OnSubmit();
    // The one request is from the first submit; the second ID has added none, although its text is
    // long enough to be submitted.
    EXPECT_EQ(backend.Count("SendFriendRequest"), 1);
}

// The popup derives a style from how the shown profile relates to the player, and the style
// decides which buttons and containers are on. Pen is served as pending so that all five styles
// have a profile to show.
TEST_F(FriendsScreensTest, TheProfilePopupShowsWhatTheRelationAllows) {
    Serve("A000000000000009", "B000000000000009", "Pen", {"pending"}, 5);
    Refresh();
    auto* popup = stack->GetViewModelAndPushToTop<ProfileViewModel>();
    ASSERT_NE(popup, nullptr);
    auto stranger = profile->ProfileCache().AddEntityProfileToCache(backend.profiles["B000000000000001"]);
    // This is Bo's entity, but the profile is built directly from it and not taken from the
    // friends list. It therefore knows nothing of the friendship and is shown as an ordinary
    // player.
    stranger = std::make_shared<PellowProfile>(backend.profiles["B000000000000002"]);  // no friend data
    struct Case {
        std::shared_ptr<PellowProfile> shown;
        ProfileStyle style;
        // add friend, invite sent, decline, chat, own container, other container, options button, remove option
        std::vector<bool> on;
    };
    // The flags follow the order named in the struct. Ada's row, for example, has chat, the
    // other-player container, the options button and the remove option on, while Ivy's has add and
    // decline on and no remove option, since she is not a friend yet.
    const std::vector<Case> cases = {
        {profile->ClientPlayerInfo()->SharedProfile(), ProfileStyle::SelfPlayer, {0, 0, 0, 0, 1, 0, 0, 0}},
        {FriendNamed("Ada"), ProfileStyle::Friend, {0, 0, 0, 1, 0, 1, 1, 1}},
        {Friends().PendingFriends()[0], ProfileStyle::PendingFriend, {0, 1, 0, 0, 0, 1, 1, 0}},
        {FriendNamed("Ivy"), ProfileStyle::UnconfirmedFriend, {1, 0, 1, 0, 0, 1, 1, 0}},
        {stranger, ProfileStyle::Player, {1, 0, 0, 0, 0, 1, 1, 0}},
    };
    // One popup serves all cases without being hidden in between, so each show must also turn off
    // what the one before turned on. Ada's chat button, for instance, has to be off again for Pen.
    for (const Case& c : cases) {
        ASSERT_TRUE(c.shown);
        SCOPED_TRACE(c.shown->DisplayName());
        popup->Show(c.shown);
        auto* ctl = popup->Controller();
        EXPECT_EQ(ctl->ProfileStyle(), c.style);
        // Collects the flags in the same order as the table, so a failure prints both vectors and
        // the differing position names the widget.
        std::vector<bool> on = {ctl->AddFriendButton()->activeSelf(), ctl->InviteSentButton()->activeSelf(),
                                ctl->DeclineFriendInviteButton()->activeSelf(), ctl->ChatButton()->activeSelf(),
                                ctl->SelfProfileContainer()->activeSelf(), ctl->OtherProfileContainer()->activeSelf(),
                                popup->DropdownButton()->gameObject()->activeSelf(),
                                popup->DropdownButton()->Options()->RemoveFriendObject()->activeSelf()};
        EXPECT_EQ(on, c.on);
        EXPECT_EQ(ctl->PlayerID()->text(), c.shown->MasterPlayerID());
        EXPECT_TRUE(popup->ProfileOpen());
    }
    popup->Hide();
    EXPECT_FALSE(popup->ProfileOpen());
}

// The three answers to a request run through the same popup and must each end in a success dialog
// with its own text. Pen is served as pending because retracting needs a request the player has
// sent.
TEST_F(FriendsScreensTest, AcceptDeclineAndRetractEndInTheRightDialog) {
    Serve("A000000000000009", "B000000000000009", "Pen", {"pending"}, 5);
    Refresh();
    auto* popup = stack->GetViewModelAndPushToTop<ProfileViewModel>();
    struct Case {
        std::shared_ptr<PellowProfile> shown;
        void (ProfileViewModel::*press)();
        std::string body;
        ProfileStyle after;
    };
    // Looked up once and kept, so the accept case does not depend on finding Ivy in the lists
    // again after the decline.
    auto ivy = FriendNamed("Ivy");
    // The style afterwards differs by case. Retracting and declining leave the popup in the style
    // it had, while accepting changes Ivy from an unconfirmed friend to a friend.
    const std::vector<Case> cases = {
        {Friends().PendingFriends()[0], &ProfileViewModel::OnRetractFriendInvitePressed,
         Localization::Get("retract-friend-success-body"), ProfileStyle::PendingFriend},
        {ivy, &ProfileViewModel::OnDeclineFriendInvitePressed, Localization::Get("decline-friend-success-body"),
         ProfileStyle::UnconfirmedFriend},
        {ivy, &ProfileViewModel::OnAddFriendButtonPressed, Localization::Get("add-friend-success-body"), ProfileStyle::Friend},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        popup->Show(c.shown);
        // Cleared after the show, so the counts below cover the press alone.
        UISounds::Clear();
        (popup->*c.press)();
        ASSERT_TRUE(LastDialog());
        EXPECT_EQ(LastDialog()->title, Localization::Get("success"));
        EXPECT_EQ(LastDialog()->body, c.body);
        EXPECT_EQ(UISounds::Count("GenericSuccess"), 1) << "a success is no error";
        EXPECT_EQ(UISounds::Count("GenericError"), 0);
        EXPECT_EQ(popup->Controller()->ProfileStyle(), c.after);
        EXPECT_FALSE(ui->SpinnerShown());
    }
    // A failure keeps its error form, with the error's text.
    backend.functions["RejectFriendRequest"] = [](const std::string&) {
        return vb::hosted::FakeGameBackend::Answer::Ok(R"({"success":false,"pellowErrorCode":1,"playFabErrorCode":null})");
    };
    popup->Show(ivy);
    popup->OnDeclineFriendInvitePressed();
    EXPECT_EQ(LastDialog()->title, Localization::Get("error"));
    // A reverse search limited to position 0 finds the term only at the very start, so the error's
    // own text may follow it.
    EXPECT_EQ(LastDialog()->body.rfind(Localization::Get("decline-friend-error-body"), 0), 0u);
}

// An error holds either a game code or a backend code, and the name must come from whichever is
// set. The backend error's message, here gone, is not part of the name.
TEST_F(FriendsScreensTest, TheRowsAcceptAndDeclineErrorsNameTheCode) {
    PellowError game(PellowErrorCode::AlreadyFriends);
    PellowError remote(vb::hosted::BackendErrorCode::AccountNotFound, "gone");
    EXPECT_EQ(ProfileBarWidgetArea::FailureName(game), "AlreadyFriends");
    EXPECT_EQ(ProfileBarWidgetArea::FailureName(remote), "AccountNotFound");
}

// The report button stays off until a reason is chosen, and the chosen reason then appears in the
// header and in the request. Entry 0 of the dropdown stands for no reason.
TEST_F(FriendsScreensTest, TheReportNeedsAReasonAndSendsIt) {
    auto* report = stack->GetViewModelAndPushToTop<ReportViewModel>();
    ASSERT_NE(report, nullptr);
    auto bo = FriendNamed("Bo");
    // Puts the dropdown on entry 0 before the show without firing its change event, so the screen
    // has to work out its first state by itself.
    report->ReasonDropdown()->SetValueWithoutNotify(0);
    report->Show(bo);
    EXPECT_FALSE(report->ReportButton()->interactable());
    EXPECT_EQ(report->HeaderText()->text(), Localization::Get("report-none"));
    // Pressing opens the dropdown, and its entries are counted and pressed while it is open.
    // Pressing entry 2 must choose Option2 and close it again.
    report->ReasonDropdown()->Press();
    ASSERT_EQ(report->ReasonDropdown()->Items().size(), 4u);
    report->ReasonDropdown()->Items()[2]->GetComponent<vb::Button>()->Press();
    EXPECT_FALSE(report->ReasonDropdown()->IsExpanded());
    EXPECT_EQ(report->ChosenReason(), ReportReason::Option2);
    EXPECT_TRUE(report->ReportButton()->interactable());
    EXPECT_EQ(report->HeaderText()->text(), Localization::FormatText(Localization::Get("report-OptionA"), {"Bo", "Option2"}));
    report->CommentInput()->SetText("spam");
    report->ReportPlayer();
    // The request names Bo by his master ID and sends the reason by name, not as its number in the
    // dropdown.
    EXPECT_EQ(backend.Count("ReportPlayer A000000000000002 " + vb::Json({{"comment", "spam"}, {"reason", "Option2"}}).dump()), 1);
    ASSERT_TRUE(LastDialog());
    EXPECT_EQ(LastDialog()->body, Localization::Get("report-player-success-body"));
    EXPECT_FALSE(ui->SpinnerShown());
}

// Blocking happens on a screen above the open profile and has to reach three places: the popup
// closes, Ada leaves the friends and joins the blocked players, and the list already on screen
// redraws.
TEST_F(FriendsScreensTest, BlockingAFriendClosesTheProfileAndTheListLetsThemGo) {
    auto* list = ShowList();
    auto* popup = stack->GetViewModelAndPushToTop<ProfileViewModel>();
    auto ada = FriendNamed("Ada");
    popup->Show(ada);
    auto* block = stack->GetViewModelAndPushToTop<BlockPlayerViewModel>();
    block->Show(ada);
    block->BlockPlayer();
    EXPECT_FALSE(popup->ProfileOpen());
    // The friends map is keyed by title ID, whereas the blocked check takes the master ID; mixing
    // them up would make either check meaningless.
    EXPECT_FALSE(Friends().Friends().count(ada->TitlePlayerID()));
    EXPECT_TRUE(Friends().IsBlocked(ada->MasterPlayerID()));
    // Four entries are left: invite header, Ivy, friends header and Bo.
    EXPECT_EQ(list->Scroller()->Data().size(), 4u);  // the list redrew without Ada
    EXPECT_EQ(LastDialog()->body, "Ada, " + Localization::Get("block-player-success-user-blocked-successfully"));
    // Already blocked: its own message.
    backend.functions["BlockPlayer"] = [](const std::string&) {
        return vb::hosted::FakeGameBackend::Answer::Ok(R"({"success":false,"pellowErrorCode":5,"playFabErrorCode":null})");
    };
    // The kept profile pointer still works here, although Ada is no longer in the friends map to
    // be found by name.
    block->Show(ada);
    block->BlockPlayer();
    EXPECT_EQ(LastDialog()->body, Localization::Get("block-player-fail-user-already-blocked"));
    EXPECT_FALSE(ui->SpinnerShown());
}

// Removing goes through a confirm screen above the profile. Confirming must close the profile,
// drop Bo from the friends map and show a dialog whose title is a fixed text, while its body is
// his name followed by a localized term.
TEST_F(FriendsScreensTest, RemovingAFriendTitlesItsConfirmation) {
    auto* popup = stack->GetViewModelAndPushToTop<ProfileViewModel>();
    auto bo = FriendNamed("Bo");
    popup->Show(bo);
    auto* remove = stack->GetViewModelAndPushToTop<RemoveFriendViewModel>();
    remove->Show(bo);
    remove->ConfirmButton();
    ASSERT_TRUE(LastDialog());
    EXPECT_EQ(LastDialog()->title, "Friend Removed");
    EXPECT_EQ(LastDialog()->body, "Bo " + Localization::Get("friend-removed"));
    EXPECT_FALSE(popup->ProfileOpen());
    EXPECT_FALSE(Friends().Friends().count(bo->TitlePlayerID()));
}

}  // namespace
}  // namespace Pellow::test

namespace Pellow::test {
namespace {

class FriendsTabTest : public SocialScreensFixture {};

// The tab holds the list and the chat and shows one of them at a time. Pressing a row swaps to the
// chat, and closing the chat panel swaps back.
TEST_F(FriendsTabTest, ChoosingAFriendOpensTheirChatAndBackReturnsToTheList) {
    auto* list = ShowList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(tab->FriendChat(), nullptr);
    EXPECT_TRUE(list->gameObject()->activeSelf());
    auto ada = FriendNamed("Ada");
    // The row's press is what a tap on a friend does.
    ProfileButtonWidget* row = nullptr;
    for (int c = 0; c < list->Scroller()->List()->cellCount(); ++c)
        if (auto* r = list->Scroller()->List()->Cell(c)->GetComponentInChildren<ProfileButtonWidget>(true))
            if (r->Profile() == ada) row = r;
    ASSERT_NE(row, nullptr);
    row->OnPressed();
    EXPECT_FALSE(list->gameObject()->activeSelf());
    EXPECT_TRUE(tab->FriendChat()->gameObject()->activeSelf());
    // The channel ID is built from the two players' master IDs, so this shows that the chat
    // belongs to the pressed row's friend.
    EXPECT_EQ(tab->OpenChannel(), SharedMessagingUtils::GetFriendChannelID(cSelf, ada->MasterPlayerID()));
    tab->FriendChat()->CloseChatPanel();
    EXPECT_TRUE(list->gameObject()->activeSelf());
    EXPECT_FALSE(tab->FriendChat()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Pellow::test
