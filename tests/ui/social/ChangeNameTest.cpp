/*
 * Checks the popup that changes the player's name at three levels: the rule function alone, the
 * confirm button as text is entered, and a full confirmation against the fake backend. The button
 * looks at the length alone, while the full set of rules is applied on confirming, so a name can
 * enable the button and still be refused. The player is called Sam from the start.
 */
#include <gtest/gtest.h>

#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "tests/ui/social/SocialScreensFixture.h"
#include "ui/settings/ChangeNameViewModel.h"

namespace Pellow::test {
namespace {

class ChangeNameTest : public SocialScreensFixture {
protected:
    ChangeNameViewModel* Open() {
        auto* popup = stack->GetViewModelAndPushToTop<ChangeNameViewModel>();
        EXPECT_NE(popup, nullptr);
        if (popup) popup->Show();
        return popup;
    }
};

TEST_F(ChangeNameTest, TheRulesInTheirOrder) {
    struct Case {
        std::string name;
        std::string term;  // empty: every rule holds
    };
    // The first broken rule is the one reported: empty, then length, then the same name, then the
    // characters. Length is counted in UTF-16 units and must be from 3 to 11. "ab😀" has 2 + 2 = 4
    // units, so it passes the length and fails on its characters. Letters of other scripts are
    // accepted.
    const std::vector<Case> cases = {
        {"", "name-change-error-no-name"},
        {"ab", "name-change-error-too-short"},
        {"abc", ""},
        {"abcdefghijk", ""},
        {"abcdefghijkl", "name-change-error-too-long"},
        {"Sam", "name-change-error-same-name"},
        {"a b", "name-change-error-alpha-numeric"},
        {"Zoé", ""},
        {"名前です", ""},
        {"Ǆemal", ""},  // a title-case letter
        {"ab😀", "name-change-error-alpha-numeric"},  // a surrogate pair: 4 units, not letters
        {"x<b>y", "name-change-error-alpha-numeric"},
        {"a\u202Eb", "name-change-error-alpha-numeric"},
        {"ab\tc", "name-change-error-alpha-numeric"},
        {"名名名名名名名名名名名名", "name-change-error-too-long"},  // 12 units
    };
    for (const Case& c : cases) EXPECT_EQ(ChangeNameViewModel::BrokenRule(c.name, "Sam"), c.term) << c.name;
}

TEST_F(ChangeNameTest, TheConfirmButtonFollowsTheLength) {
    auto* popup = Open();
    // "é名😀" counts 1 + 1 + 2 = 4 units, so the button is on, although the emoji would break the
    // character rule on confirming.
    for (auto [text, on] : std::vector<std::pair<std::string, bool>>{
             {"", false}, {"a", false}, {"ab", false}, {"abc", true}, {"abcdefghijk", true}, {"abcdefghijkl", false}, {"é名😀", true}}) {
        popup->NameInputField()->SetText(text);
        EXPECT_EQ(popup->ConfirmButton()->interactable(), on) << text;
    }
}

TEST_F(ChangeNameTest, ABrokenRuleSendsNothingAndAnAcceptedNameIsKept) {
    auto* popup = Open();
    EXPECT_EQ(popup->NameInputField()->text(), "Sam");
    popup->NameInputField()->SetText("Sam");
    popup->ConfirmName();
    EXPECT_EQ(LastDialog()->body, vb::Localization::Get("name-change-error-same-name"));
    // The rules are checked before the request, so a refused name leaves no call and no spinner
    // behind.
    EXPECT_EQ(backend.Count("UpdateUserTitleDisplayName"), 0);
    EXPECT_FALSE(ui->SpinnerShown());
    backend.functions["UpdateDisplayName"] = [](const std::string&) {
        return vb::hosted::FakeGameBackend::Answer::Ok(R"({"success":true})");
    };
    popup->NameInputField()->SetText("Zoé");
    popup->ConfirmName();
    EXPECT_EQ(LastDialog()->title, vb::Localization::Get("name-change-success-title"));
    // The name is kept in two places, the entity data and the cached profile, and both must follow
    // the change.
    EXPECT_EQ(profile->ClientPlayerInfo()->ClientEntityData().ReadOnlyData()->DisplayName, "Zoé");
    EXPECT_EQ(profile->ClientPlayerInfo()->Profile()->DisplayName(), "Zoé") << "the cached own profile follows";
    EXPECT_FALSE(popup->Showing());
}

TEST_F(ChangeNameTest, OfflineTheUpdateFailsAsFixThisAndNothingIsStored) {
    // The login is dropped before the popup opens, so the name passes every rule and fails at the
    // request.
    backend.loggedIn = false;
    auto* popup = Open();
    popup->NameInputField()->SetText("Newname");
    popup->ConfirmName();
    ASSERT_TRUE(LastDialog());
    EXPECT_EQ(LastDialog()->title, "Fix this");
    // The expected text is built by the same error class, so the test does not repeat how it
    // formats code and message.
    EXPECT_EQ(LastDialog()->body, PellowError(PellowErrorCode::Unknown, "Must be logged in to call this method").ToString());
    EXPECT_FALSE(ui->SpinnerShown());
    EXPECT_TRUE(popup->Showing());
    EXPECT_EQ(profile->ClientPlayerInfo()->ClientEntityData().ReadOnlyData()->DisplayName, "Sam");
}

}  // namespace
}  // namespace Pellow::test
