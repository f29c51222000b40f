/*
 * Drives the clan screens from the fake backend to what the player sees: the suggestion list, the
 * information popup, joining and leaving, the creation form and the badge chooser. A test first
 * adds clans and sets the function answers, then sets online mode, then shows a screen, because
 * the tab picks its screen and asks for suggestions as it is shown. The backend answers within the
 * call unless its answers are held, so many checks follow a press with no frame between. Results
 * are read from the texts, the active objects, the dialogs, the sounds and the backend's record of
 * calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/RecycledList.h"
#include "foundation/config/ClanBadgeConfig.h"
#include "foundation/config/ClanBadgesConfig.h"
#include "tests/ui/clans/ClanScreensFixture.h"
#include "ui/UISounds.h"
#include "ui/clans/ClanBadge.h"
#include "ui/clans/ClanBadgeSelectPopup.h"
#include "ui/clans/ClanCellView.h"
#include "ui/clans/ClanInfoArea.h"
#include "ui/clans/ClanScroller.h"
#include "ui/widgets/UIDropdownButton.h"

namespace Pellow::test {
namespace {

class ClanScreensTest : public ClanScreensFixture {
protected:
    // The cells the list shows, in list order.
    std::vector<ClanCellView*> Cells() {
        // The list reuses its cells, so their place in the pool need not be their place in the
        // list. Each shown cell is paired with its list index and sorted by it: pool cells at
        // indices 1 and 0 come out as 0, 1. Cells that are absent, inactive or without an index
        // are skipped. The tab must have been shown before, since the list is reached through it.
        std::vector<std::pair<int, ClanCellView*>> shown;
        vb::RecycledList* list = tab->FindClans()->Scroller()->List();
        for (int i = 0; i < list->cellCount(); ++i) {
            vb::GameObject* cell = list->Cell(i);
            if (!cell || !cell->activeSelf() || list->IndexOfCell(i) < 0) continue;
            shown.push_back({list->IndexOfCell(i), cell->GetComponentInChildren<ClanCellView>(true)});
        }
        std::sort(shown.begin(), shown.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<ClanCellView*> out;
        for (auto& s : shown) out.push_back(s.second);
        return out;
    }
    // The form is pushed to the top of the stack before it is shown. A missing form is recorded as
    // a failure and returned as null, because gtest's fatal assertions cannot be used in a
    // function that returns a value.
    ClanCreateViewModel* OpenForm() {
        auto* form = stack->GetViewModelAndPushToTop<ClanCreateViewModel>();
        EXPECT_NE(form, nullptr);
        if (form) form->Show();
        vb::Engine::Step();
        return form;
    }
    void Type(vb::InputField* field, const std::string& text) {
        field->SetText(text);
        vb::Engine::Step();
    }
};

TEST_F(ClanScreensTest, OfflineTheClansTabOpensNeitherScreenAndSendsNothing) {
    Suggest("K1", "Rovers", "We roll", "7");
    // Suggest only fills the tables and calls nothing, so the count taken here is the one to hold
    // to the end, over both showings of the tab.
    const size_t before = backend.calls.size();
    ASSERT_NE(ShowClansTab(), nullptr);
    ASSERT_NE(tab->FindClans(), nullptr);
    ASSERT_NE(tab->ClanChat(), nullptr);
    EXPECT_FALSE(tab->FindClans()->gameObject()->activeSelf());
    EXPECT_FALSE(tab->ClanChat()->gameObject()->activeSelf());
    // Also for a player in a clan.
    clans->SetClanForLocalPlayer(std::make_shared<PellowClan>(backend.groups["K1"]));
    // The tab chooses between its two screens when it is shown, so it is hidden and shown again
    // now that the player has a clan.
    tab->Hide();
    ShowClansTab();
    EXPECT_FALSE(tab->ClanChat()->gameObject()->activeSelf());
    EXPECT_EQ(backend.calls.size(), before);
}

TEST_F(ClanScreensTest, OnlineTheSuggestionsAreListedInOrderWithMembersOutOf25AndMarkupAsText) {
    Suggest("K1", "Rovers", "We roll", "7");
    // The second clan carries the awkward values: markup in both texts, a member count that is not
    // a whole number, which the row shows as 0/25, and an unknown badge, which the row shows as
    // badge_default.
    Suggest("K2", "<b>Bold</b>", "<color=#ff0000>red</color>", "12abc", "badge_nope");
    // Online mode comes before the tab is shown, so the showing itself makes the one request
    // counted below.
    network->SetOnlineModeForTests(true);
    ASSERT_NE(ShowClansTab(), nullptr);
    FindClansViewModel* find = tab->FindClans();
    ASSERT_TRUE(find->gameObject()->activeSelf());
    EXPECT_EQ(FunctionCalls("GetSuggestedClans"), 1);
    EXPECT_TRUE(find->SuggestedClansArea()->activeSelf());
    EXPECT_FALSE(find->LoadingSpinner()->activeSelf());
    EXPECT_FALSE(find->NoSuggestedClansArea()->activeSelf());
    vb::Engine::StepFrames(2);
    auto cells = Cells();
    ASSERT_EQ(cells.size(), 2u);
    struct Row {
        const char* name;
        const char* description;
        const char* members;
        const char* badge;
    };
    const std::vector<Row> rows = {{"Rovers", "We roll", "7/25", "badge_default"},
                                   {"<b>Bold</b>", "<color=#ff0000>red</color>", "0/25", "badge_default"}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i]->NameText()->text(), rows[i].name);
        // Equal text alone would not prove that the markup is shown as typed, because the tags
        // would still be in the string if they were styled. Rich text must be off as well.
        EXPECT_FALSE(cells[i]->NameText()->supportRichText());
        EXPECT_EQ(cells[i]->DescriptionText()->text(), rows[i].description);
        EXPECT_FALSE(cells[i]->DescriptionText()->supportRichText());
        EXPECT_EQ(cells[i]->MemberCountText()->text(), rows[i].members);
        ASSERT_NE(cells[i]->Badge()->ClanBadgeConfig(), nullptr);
        EXPECT_EQ(cells[i]->Badge()->ClanBadgeConfig()->BadgeID, rows[i].badge);
    }
    EXPECT_EQ(tab->FindClans()->Scroller()->GetCellViewSize(0), 150.0f);
    // The info popup of a cell, also as text.
    UISounds::Clear();
    // The second cell is pressed because its name holds the markup.
    cells[1]->OnPressed();
    auto* info = stack->GetViewModel<ClanViewModel>();
    ASSERT_TRUE(info->Showing());
    EXPECT_EQ(info->NameText()->text(), "<b>Bold</b>");
    EXPECT_FALSE(info->NameText()->supportRichText());
    EXPECT_EQ(UISounds::Pitches("GenericClick"), std::vector<float>{1.0f});
}

TEST_F(ClanScreensTest, FailedSuggestionsShowTheNoClansAreaAndOnlineModeComingOnAsksAgain) {
    // The backend call itself succeeds and the refusal is inside the reply, so this covers the
    // game's own failure and not a failed request.
    backend.functions["GetSuggestedClans"] = [](const std::string&) {
        return vb::hosted::FakeGameBackend::Answer::Ok(Reply(false, "", "busy", 1));
    };
    ShowClansTab();
    tab->OpenFindClans();  // shown offline by hand: nothing is asked
    FindClansViewModel* find = tab->FindClans();
    EXPECT_EQ(FunctionCalls("GetSuggestedClans"), 0);
    // With the screen already open, the change to online mode alone sends the request. Its refusal
    // is handled within this call, which is why the areas are checked without a step.
    network->SetOnlineModeForTests(true);
    EXPECT_EQ(FunctionCalls("GetSuggestedClans"), 1);
    EXPECT_TRUE(find->NoSuggestedClansArea()->activeSelf());
    EXPECT_FALSE(find->SuggestedClansArea()->activeSelf());
    EXPECT_FALSE(find->LoadingSpinner()->activeSelf());
    UISounds::Clear();
    // A failure must not block later requests: the refresh button asks a second time, and the
    // count goes from 1 to 2.
    find->OnRefreshSuggestClansButtonPressed();
    EXPECT_EQ(UISounds::Count("GenericWhoosh"), 1);
    EXPECT_EQ(FunctionCalls("GetSuggestedClans"), 2);
}

TEST_F(ClanScreensTest, JoiningOpensTheClanChatUnderItsHeaderAndLeavingGoesBackToTheSuggestions) {
    Suggest("K1", "Rovers", "We roll", "7");
    // Both replies carry no data. The clan shown after the join comes from the group that Suggest
    // stored under K1.
    backend.functions["JoinClan"] = [](const std::string&) { return vb::hosted::FakeGameBackend::Answer::Ok(Reply(true, "")); };
    backend.functions["LeaveClan"] = [](const std::string&) { return vb::hosted::FakeGameBackend::Answer::Ok(Reply(true, "")); };
    network->SetOnlineModeForTests(true);
    ShowClansTab();
    vb::Engine::StepFrames(2);
    auto cells = Cells();
    ASSERT_EQ(cells.size(), 1u);
    cells[0]->OnPressed();
    auto* info = stack->GetViewModel<ClanViewModel>();
    info->OnJoinClan();
    vb::Engine::StepFrames(2);
    // The backend records a call as the function's name, a space and its argument, so this count
    // also proves which clan was joined.
    EXPECT_EQ(FunctionCalls("JoinClan {\"clanID\":\"K1\"}"), 1);
    EXPECT_FALSE(info->Showing());
    EXPECT_FALSE(ui->SpinnerShown());
    ClanChatViewModel* chat = tab->ClanChat();
    ASSERT_TRUE(chat->gameObject()->activeSelf());
    EXPECT_FALSE(tab->FindClans()->gameObject()->activeSelf());
    // The chat is opened by the tab, and the tab must be its owner.
    EXPECT_EQ(chat->Owner(), tab);
    ASSERT_NE(chat->Clan(), nullptr);
    EXPECT_EQ(chat->Clan()->ChannelID(), "clanchat-K1");
    ClanInfoArea* header = chat->InfoArea();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->NameText()->text(), "Rovers");
    EXPECT_EQ(header->Dropdown()->ButtonsUsed(), 3);
    // The tab shown again finds the player's clan in the cache.
    tab->Hide();
    ShowClansTab();
    EXPECT_TRUE(chat->gameObject()->activeSelf());
    // The header pointer taken before the tab was hidden is used again, so the tab must keep its
    // chat screen between showings.
    header->OnLeaveClanPressed();
    vb::Engine::StepFrames(2);
    EXPECT_EQ(FunctionCalls("LeaveClan {\"clanID\":\"K1\"}"), 1);
    EXPECT_FALSE(chat->gameObject()->activeSelf());
    EXPECT_TRUE(tab->FindClans()->gameObject()->activeSelf());
    EXPECT_FALSE(ui->SpinnerShown());
    // The service must forget the clan too. If only the screen changed, the next showing of the
    // tab would open the chat again.
    EXPECT_EQ(clans->CurrentClan(), nullptr);
}

TEST_F(ClanScreensTest, AFailedJoinOrLeaveKeepsTheScreenAndSaysWhy) {
    Suggest("K1", "Rovers", "We roll", "7");
    backend.functions["JoinClan"] = [](const std::string&) {
        return vb::hosted::FakeGameBackend::Answer::Ok(Reply(false, "", "Clan is full", 1));
    };
    auto* info = stack->GetViewModelAndPushToTop<ClanViewModel>();
    // The popup is given a clan built by hand, so this half needs neither the suggestion list nor
    // online mode.
    info->Show(std::make_shared<PellowClan>(ClanResultDTO{"s", "K1", "Rovers", "We roll", "badge_default", "7"}));
    info->OnJoinClan();
    ASSERT_NE(LastDialog(), nullptr);
    EXPECT_EQ(LastDialog()->title, "Error");
    // Finding the prefix at position 0 means that the body begins with it. The error text after it
    // is left open.
    EXPECT_EQ(LastDialog()->body.rfind("Could not apply to the clan at this time. Error = ", 0), 0u);
    EXPECT_TRUE(info->Showing());
    EXPECT_FALSE(ui->SpinnerShown());
    // Leaving refused: the header's clan stays and the popup names it.
    network->SetOnlineModeForTests(true);
    // The clan is set before the tab is shown, so the tab opens on the chat, whose header has the
    // leave button.
    clans->SetClanForLocalPlayer(std::make_shared<PellowClan>(backend.groups["K1"]));
    backend.functions["LeaveClan"] = [](const std::string&) {
        return vb::hosted::FakeGameBackend::Answer::Ok(Reply(false, "", "no", 1));
    };
    ShowClansTab();
    ClanChatViewModel* chat = tab->ClanChat();
    ASSERT_TRUE(chat->gameObject()->activeSelf());
    chat->InfoArea()->OnLeaveClanPressed();
    EXPECT_EQ(LastDialog()->title, vb::Localization::Get("error"));
    // Unlike the join, a refused leave shows a fixed localized text, and the message "no" from the
    // reply does not appear in it.
    EXPECT_EQ(LastDialog()->body, vb::Localization::Get("could-not-leave-clan"));
    EXPECT_TRUE(chat->gameObject()->activeSelf());
    EXPECT_NE(clans->CurrentClan(), nullptr);
    EXPECT_FALSE(ui->SpinnerShown());
}

TEST_F(ClanScreensTest, TheRequiredLevelStaysWithinItsLimits) {
    ClanCreateViewModel* form = OpenForm();
    ASSERT_NE(form, nullptr);
    // The limits are read from the configuration, so the cases hold for other values too. They
    // need room between the limits, or a decrease and an increase could not be told apart.
    const int least = Limits()->DefaultClanLevel, most = Limits()->MaximumClanRequiredLevel;
    ASSERT_LT(least, most);
    EXPECT_EQ(form->ClanRequiredLevel(), least);
    struct Step {
        int presses;  // positive: increases; negative: decreases
        int expected;
    };
    // The form is not reset between cases, so each starts at the level where the one before ended.
    // With limits of 1 and 5 as an example: one decrease stays at 1, one increase gives 2, seven
    // increases stop at 5, one more stays at 5, one decrease gives 4 and six decreases stop at 1.
    const std::vector<Step> steps = {
        {-1, least},              // at the default, a decrease stays
        {1, least + 1},
        {most - least + 3, most}, // past the maximum, increases stay there
        {1, most},
        {-1, most - 1},
        {-(most - least) - 2, least},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        UISounds::Clear();
        for (int n = 0; n < std::abs(steps[i].presses); ++n)
            steps[i].presses > 0 ? form->ClanRequiredLevelIncrease() : form->ClanRequiredLevelDecrease();
        EXPECT_EQ(form->ClanRequiredLevel(), steps[i].expected);
        EXPECT_EQ(form->RequiredLevelText()->text(), std::to_string(steps[i].expected));
        // A press that is stopped at a limit still sounds, so the number of sounds equals the
        // number of presses and not the change in level. Increases play slightly higher than
        // normal and decreases slightly lower.
        const float pitch = steps[i].presses > 0 ? 1.05f : 0.95f;
        EXPECT_EQ(UISounds::Pitches("GenericTwoTone"), std::vector<float>(std::abs(steps[i].presses), pitch));
    }
}

TEST_F(ClanScreensTest, CreatingNeedsATitleFirstThenADescriptionAndSendsTypeAndLevel) {
    // The reply carries just the new clan's id, so the group is stored before answering. Otherwise
    // there would be nothing under NEW1 for the client to fetch.
    backend.functions["ClanCreated"] = [this](const std::string&) {
        vb::hosted::GroupRecord group;
        group.Group = {"NEW1", "group"};
        group.GroupName = "Rovers";
        backend.groups["NEW1"] = group;
        return vb::hosted::FakeGameBackend::Answer::Ok(Reply(true, "NEW1"));
    };
    ClanCreateViewModel* form = OpenForm();
    ASSERT_NE(form, nullptr);
    struct Case {
        const char* title;
        const char* description;
        const char* toast;  // empty: sent
        const char* buttonState;
    };
    // With both texts missing the title is the one asked for, and a description alone does not
    // change that. The button in its disabled state still takes the press, as that press brings up
    // the toast.
    const std::vector<Case> cases = {
        {"", "", "Clan title required!", ClanCreateViewModel::cDisabledState},
        {"", "We roll", "Clan title required!", ClanCreateViewModel::cDisabledState},
        {"Rovers", "", "Clan description required!", ClanCreateViewModel::cDisabledState},
    };
    // The wait covers a toast's delay and its time on screen, with 0.7 seconds to spare.
    const float toastSeconds = NotificationService::cDelaySeconds + NotificationService::cShowSeconds + 0.7f;
    Seconds(toastSeconds);  // any toast of the start-up is gone
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + "/" + c.description);
        Type(form->TitleField(), c.title);
        Type(form->DescriptionField(), c.description);
        EXPECT_EQ(form->CreateButtonState(), c.buttonState);
        // The list of shown texts keeps growing, so the count before the press is what proves that
        // exactly one toast was added.
        const size_t shown = notifications->shownTexts().size();
        form->OnCreateClanPressed();
        // Until the toast is gone, so that the next one shows.
        Seconds(toastSeconds);
        ASSERT_EQ(notifications->shownTexts().size(), shown + 1);
        EXPECT_EQ(notifications->shownTexts().back(), c.toast);
        EXPECT_EQ(FunctionCalls("ClanCreated"), 0);
    }
    Type(form->TitleField(), "Rovers");
    Type(form->DescriptionField(), "We roll");
    EXPECT_EQ(form->CreateButtonState(), ClanCreateViewModel::cEnabledState);
    form->ClanTypeOnPrivateSelected();
    form->ClanRequiredLevelIncrease();
    form->ClanRequiredLevelIncrease();
    backend.HoldAnswers(true);  // answered later, as over the network
    // If answers were not held, the first one would arrive inside this press and close the form,
    // and the second press would no longer be a double tap.
    form->OnCreateClanPressed();
    form->OnCreateClanPressed();  // a double tap before the answer sends once
    backend.HoldAnswers(false);
    backend.ReleaseAll();
    vb::Engine::StepFrames(2);
    ASSERT_EQ(FunctionCalls("ClanCreated"), 1);
    // A recorded call is the name, a space and the JSON. "ClanCreated " has 12 characters, so the
    // JSON starts at position 12. The count above guarantees a single match.
    vb::Json sent;
    for (const std::string& call : backend.calls)
        if (call.rfind("ClanCreated ", 0) == 0) sent = vb::Json::parse(call.substr(12));
    EXPECT_EQ(sent["clanName"], "Rovers");
    EXPECT_EQ(sent["description"], "We roll");
    EXPECT_EQ(sent["badgeID"], "badge_default");
    // The private type chosen above goes out as the number 2.
    EXPECT_EQ(sent["clanType"], 2);
    // Two increases from the default: with a default of 1, the level sent would be 3.
    EXPECT_EQ(sent["requiredLevel"], Limits()->DefaultClanLevel + 2);
    // Created: the form closes and the creator is in the clan, its chat on the clans tab.
    EXPECT_FALSE(form->Showing());
    ASSERT_NE(clans->CurrentClan(), nullptr);
    EXPECT_EQ(clans->CurrentClan()->ClanID(), "NEW1");
    // This test never calls ShowClansTab, so the fixture's tab is still null and the tab is taken
    // from the stack.
    auto* clanTab = stack->GetViewModel<ClansTabViewModel>();
    ASSERT_NE(clanTab->ClanChat(), nullptr);
    EXPECT_TRUE(clanTab->ClanChat()->gameObject()->activeSelf());
}

TEST_F(ClanScreensTest, AFailedCreationShowsTheErrorsMessageAndKeepsTheForm) {
    struct Case {
        vb::hosted::FakeGameBackend::Answer answer;
        std::string body;
    };
    // Three ways to fail lead to the same dialog: a refusal inside a good reply, a reply too large
    // to read, and an error of the backend itself. When there is a message it is shown unchanged,
    // and without one the body names the error code.
    const std::vector<Case> cases = {
        {vb::hosted::FakeGameBackend::Answer::Ok(Reply(false, "", "That clan name is taken", 1)), "That clan name is taken"},
        // Too large to read: no message, the code says why.
        {vb::hosted::FakeGameBackend::Answer::TooLarge(), "The clan could not be created (tc-FunctionResultToLarge)"},
        {vb::hosted::FakeGameBackend::Answer::Error(vb::hosted::BackendErrorCode::CloudScriptError, "script broke"),
         "script broke"},
    };
    ClanCreateViewModel* form = OpenForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The case is captured by value, so the stored function does not depend on the loop's
        // reference.
        backend.functions["ClanCreated"] = [c](const std::string&) { return c.answer; };
        Type(form->TitleField(), "Rovers");
        Type(form->DescriptionField(), "We roll");
        form->OnCreateClanPressed();
        vb::Engine::StepFrames(2);
        // The address difference is the index of the case, so the expected count is 1, 2, then 3.
        // A form still waiting after a failure would leave the count behind.
        EXPECT_EQ(FunctionCalls("ClanCreated"), static_cast<int>(&c - cases.data()) + 1) << "a failure lets the form send again";
        ASSERT_NE(LastDialog(), nullptr);
        EXPECT_EQ(LastDialog()->title, "Error");
        EXPECT_EQ(LastDialog()->body, c.body);
        EXPECT_TRUE(form->Showing());
        // The view model's title and the field's text are checked separately, since either could
        // be cleared without the other.
        EXPECT_EQ(form->ClanTitle(), "Rovers");
        EXPECT_EQ(form->TitleField()->text(), "Rovers");
        EXPECT_EQ(clans->CurrentClan(), nullptr);
    }
}

TEST_F(ClanScreensTest, ABadgeChosenAndClosedWithoutOKLeavesTheFormsBadge) {
    ClanCreateViewModel* form = OpenForm();
    ClanBadgesConfig* badges = ConfigFinder::Instance()->ClanBadgesConfig();
    // The badge at index 2 is chosen below, so there must be at least three.
    ASSERT_GE(badges->ClanBadges.size(), 3u);
    EXPECT_EQ(form->SelectedBadgeConfig(), badges->DefaultBadgeConfig);
    UISounds::Clear();
    form->OpenClanBadgeSelectPopup();
    EXPECT_EQ(UISounds::Count("GenericPopup"), 1);
    auto* chooser = stack->GetViewModel<ClanBadgeSelectPopup>();
    ASSERT_TRUE(chooser->Showing());
    // The chooser opens on the badge that the form has at that moment.
    EXPECT_EQ(chooser->ActiveBadge()->ClanBadgeConfig(), badges->DefaultBadgeConfig);
    // A choice stays within the chooser until OK is pressed, so closing it here must leave both
    // the form's selection and its drawn badge at the default.
    chooser->Badges()[2]->SelectedClanBadge();
    chooser->OnClosePressed();
    EXPECT_EQ(form->SelectedBadgeConfig(), badges->DefaultBadgeConfig);
    EXPECT_EQ(form->Badge()->ClanBadgeConfig(), badges->DefaultBadgeConfig);
    // With OK the form takes the badge, and the next creation sends it.
    Seconds(0.3f);
    form->OpenClanBadgeSelectPopup();
    // The same chooser object serves the second opening, so the pointer taken at the first is used
    // again.
    chooser->Badges()[2]->SelectedClanBadge();
    chooser->OnOKPressed();
    EXPECT_EQ(form->SelectedBadgeConfig(), badges->ClanBadges[2]);
    EXPECT_EQ(form->Badge()->ClanBadgeConfig(), badges->ClanBadges[2]);
    // Cancel puts the defaults back, texts included.
    Type(form->TitleField(), "Rovers");
    form->OnCancelPressed();
    EXPECT_EQ(form->SelectedBadgeConfig(), badges->DefaultBadgeConfig);
    EXPECT_EQ(form->ClanTitle(), "");
    EXPECT_EQ(form->SelectedClanType(), ClanType::Open);
}

}  // namespace
}  // namespace Pellow::test
