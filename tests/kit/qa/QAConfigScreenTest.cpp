/*
 * Opens the manual configuration screen through its console, works its buttons and toggles, and
 * reads the outcome from texts, active flags and sizes. OpenScreen writes both variable lists
 * before the screen is opened, because opening is when they are read; closing and reopening picks
 * up a changed list. Rows are reused between openings and may be hidden, so tests pick the visible
 * ones through Active. The game is paused while the screen is up, so fold animations must run
 * without scaled time.
 */
#include <utility>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "kit/core/qa/BLQAModeAdsToggle.h"
#include "kit/qa/BLQAManualConfigScreen.h"
#include "kit/qa/BLQAModeGroupedRCVariablesView.h"
#include "kit/qa/BLQAModeRCParamView.h"
#include "kit/qa/BLQAModeRCVariableView.h"
#include "kit/qa/BLQAModeVariablesSectionHeader.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/core/SceneFile.h"
#include "tests/kit/qa/QAFixture.h"
#include "tests/kit/qa/QAFixtureLists.h"

namespace Brightloop::test {
namespace {

class QAConfigScreenTest : public QAFixture {
protected:
    // The console is kept in the fixture because later steps close and reopen the screen through
    // it. The returned pointer is borrowed from the console, not owned by the test.
    BLQAManualConfigScreen* OpenScreen() {
        Write(BLQAModePersistenceClient::ALL_VARIABLES_FILE, kScreenFullList);
        Write(BLQAModePersistenceClient::LIVE_VARIABLES_FILE, kScreenLiveList);
        console = MakeConsole();
        console->OnPasskeySucceeded();
        vb::Engine::StepFrames(2);
        return console->manualConfigScreen.get();
    }
    // Skips empty references and hidden rows and keeps the order, so an index counts visible rows.
    // It reads activeSelf, a row's own flag, whatever the state of its parents.
    static std::vector<BLQAModeGroupedRCVariablesView*> Active(const std::vector<vb::Ref<BLQAModeGroupedRCVariablesView>>& views) {
        std::vector<BLQAModeGroupedRCVariablesView*> out;
        for (auto& v : views)
            if (v && v->gameObject()->activeSelf()) out.push_back(v.get());
        return out;
    }
    BLQAModeConsole* console = nullptr;
};

TEST_F(QAConfigScreenTest, TheScreenShowsOneRowPerTestAndBuild) {
    BLQAManualConfigScreen* screen = OpenScreen();
    ASSERT_TRUE(screen->gameObject()->activeInHierarchy());
    auto tests = Active(screen->abTestViews());
    auto configs = Active(screen->groupedConfigViews());
    // Asserted, not just expected, because the lines below index into both lists.
    ASSERT_EQ(tests.size(), 2u);
    ASSERT_EQ(configs.size(), 2u);
    EXPECT_EQ(tests[0]->nameText->text(), "coin_rain");
    EXPECT_EQ(tests[1]->nameText->text(), "jump_speed");
    EXPECT_EQ(configs[0]->nameText->text(), "Global");
    EXPECT_EQ(configs[1]->nameText->text(), "1.4.0");
    // Running cohorts come first in a group, so index 0 is the running one.
    BLQAModeRCVariableView* fast = tests[1]->itemViews()[0].get();
    BLQAModeRCVariableView* slow = tests[1]->itemViews()[1].get();
    EXPECT_EQ(fast->titleText->text(), "Fast jump");
    EXPECT_EQ(fast->subtitleText->text(), "");
    EXPECT_TRUE(fast->runningIndicator->activeSelf());
    EXPECT_EQ(slow->subtitleText->text(), "Device ID: dev-42");
    EXPECT_FALSE(slow->runningIndicator->activeSelf()) << "no end: not running";
    EXPECT_EQ(screen->selectionCountText->text(), "0 selected");
    EXPECT_FALSE(screen->liveIndicator->activeSelf());
    EXPECT_FALSE(screen->cancelButton->gameObject()->activeSelf()) << "no mode stored: nothing to go back to";
    // Group heights: the head and each active variable row.
    float row = fast->GetComponent<vb::RectTransform>()->sizeDelta().y;
    // With two cohorts the height is the head plus two rows. Both rows are folded, so measuring
    // one serves for both.
    EXPECT_FLOAT_EQ(tests[1]->CalculateFoldoutHeight(), tests[1]->collapsedHeightReference->sizeDelta().y + 2 * row);
    auto* section = screen->abTestViewsParent->GetComponent<vb::RectTransform>();
    // The size actually laid out must agree with the height the screen calculates.
    EXPECT_FLOAT_EQ(section->sizeDelta().y, screen->CalculateSectionHeight("ABTEST"));
}

TEST_F(QAConfigScreenTest, TogglingRowsFollowsTheSelectionRules) {
    BLQAManualConfigScreen* screen = OpenScreen();
    auto tests = Active(screen->abTestViews());
    BLQAModeRCVariableView* fast = tests[1]->itemViews()[0].get();
    BLQAModeRCVariableView* slow = tests[1]->itemViews()[1].get();
    // Setting the toggle goes through to the controller, as the new count shows.
    fast->toggle->SetIsOn(true);
    EXPECT_EQ(screen->selectionCountText->text(), "1 selected");
    // Both cohorts belong to one test, so the second takes the first one's place: ab-speed-b is
    // enabled and ab-speed-a is not.
    slow->toggle->SetIsOn(true);
    EXPECT_FALSE(fast->toggle->isOn()) << "the other cohort of the test is switched off on screen too";
    EXPECT_TRUE(screen->controller().IsVariableEnabled("ab-speed-b"));
    EXPECT_FALSE(screen->controller().IsVariableEnabled("ab-speed-a"));
    // The two live ids replace the cohort chosen by hand, whose toggle goes off with it.
    screen->liveButton->Press();
    EXPECT_TRUE(screen->liveIndicator->activeSelf());
    EXPECT_EQ(screen->selectionCountText->text(), "2 selected");
    EXPECT_FALSE(slow->toggle->isOn());
    // The "1.4.0" configuration is not among the live ids, so it adds one to the two and ends live
    // mode.
    Active(screen->groupedConfigViews())[1]->itemViews()[0]->toggle->SetIsOn(true);
    EXPECT_FALSE(screen->liveIndicator->activeSelf());
    EXPECT_EQ(screen->selectionCountText->text(), "3 selected");
    screen->clearAllButton->Press();
    EXPECT_EQ(screen->selectionCountText->text(), "0 selected");
}

TEST_F(QAConfigScreenTest, TheRestartNoticeStaysUntilTheScreenIsCreatedAgain) {
    BLQAManualConfigScreen* screen = OpenScreen();
    screen->liveButton->Press();
    screen->submitButton->Press();
    EXPECT_TRUE(screen->restartInfoView->activeSelf());
    EXPECT_EQ(BLQAModePersistenceClient::GetQAMode(), BLQAMode::Auto);
    // Cancelling closes the screen and OnReturnHome shows the same objects again, so the notice is
    // still up.
    console->OnConfigurationCancelled();
    console->OnReturnHome();
    EXPECT_TRUE(screen->restartInfoView->activeSelf()) << "shown again with the screen";
    EXPECT_TRUE(screen->cancelButton->gameObject()->activeSelf()) << "a mode is stored now";
    EXPECT_TRUE(screen->liveIndicator->activeSelf()) << "restored from the stored mode";
    // A new console brings a new screen, and the notice starts hidden there. The new console is
    // held in a local, which the test uses from here on.
    vb::DestroyImmediate(console->gameObject());
    BLQAModeConsole* again = MakeConsole();
    again->OnReturnHome();
    EXPECT_FALSE(again->manualConfigScreen->restartInfoView->activeSelf());
}

TEST_F(QAConfigScreenTest, FoldingASectionTurnsItsArrowAndShrinksItWhileThePauseLasts) {
    BLQAManualConfigScreen* screen = OpenScreen();
    // A condition for the rest of the test: if scaled time were running, the folding below would
    // prove nothing about the pause.
    ASSERT_EQ(vb::Time::timeScale(), 0.0f);
    BLQAModeVariablesSectionHeader* head = screen->abTestsSectionHeader.get();
    auto* section = screen->abTestViewsParent->GetComponent<vb::RectTransform>();
    float open = section->sizeDelta().y;
    // A folded section is exactly as high as its header, so this is the height expected after
    // closing.
    float headHeight = head->GetComponent<vb::RectTransform>()->sizeDelta().y;
    ASSERT_GT(open, headHeight);
    EXPECT_NEAR(head->foldoutAngle(), 0.0f, 0.01f);
    // Glyphs are drawn upright: the arrow's picture says open (down) or closed (right).
    auto* arrow = head->foldoutImage->GetComponent<vb::Text>();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->icon(), "caret-down");
    head->foldoutButton->Press();
    // The state changes with the press, before a frame is stepped; angle and height follow over
    // time.
    EXPECT_FALSE(head->IsExpanded());
    vb::Engine::StepFrames(6);
    // After six frames the arrow is under way between 0 and -90. The wide bounds leave room for an
    // uneven speed.
    EXPECT_LT(head->foldoutAngle(), -10.0f);
    EXPECT_GT(head->foldoutAngle(), -80.0f);
    // Sixteen frames in all are enough for the fold to finish.
    vb::Engine::StepFrames(10);
    EXPECT_NEAR(head->foldoutAngle(), -90.0f, 0.01f);
    EXPECT_EQ(arrow->icon(), "caret-right");
    EXPECT_FLOAT_EQ(section->sizeDelta().y, headHeight);
    head->foldoutButton->Press();
    vb::Engine::StepFrames(16);
    EXPECT_NEAR(head->foldoutAngle(), 0.0f, 0.01f);
    EXPECT_EQ(arrow->icon(), "caret-down");
    // Unfolding returns the section to its full height, so closing it loses no row.
    EXPECT_FLOAT_EQ(section->sizeDelta().y, open);
}

// The debug console's LOG button keeps its corner over the configuration screen: no button of the
// screen's top bar reaches under it, on either phone size.
TEST_F(QAConfigScreenTest, TheTopBarsButtonsStayClearOfTheConsolesLogButton) {
    BLQAManualConfigScreen* screen = OpenScreen();
    // This local hides the fixture's member of the same name: it is the debug console's prefab,
    // while the member is the one that opened the screen.
    vb::GameObject* console = vb::SceneFile::InstantiatePrefab("BLDebugConsole");
    ASSERT_NE(console, nullptr);
    // Both objects are found by name, so renaming them in the prefab or the screen stops the test
    // at the assertion.
    vb::Transform* toggle = console->transform()->Find("Container/ToggleButton");
    ASSERT_NE(toggle, nullptr);
    vb::Transform* top = screen->transform()->Find("TopBar");
    ASSERT_NE(top, nullptr);
    for (auto [w, h] : {std::pair{540, 960}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        vb::Screen::SetSize(w, h);
        // No frame is stepped after the resize, so the layout is brought up to date by hand;
        // otherwise the rectangles could still be those of the previous size.
        vb::Canvas::ForceUpdateCanvases();
        vb::Rect log = toggle->GetComponent<vb::RectTransform>()->worldRect();
        int buttons = 0;
        for (vb::Button* b : top->gameObject()->GetComponentsInChildren<vb::Button>(false)) {
            ++buttons;
            vb::Rect r = b->GetComponent<vb::RectTransform>()->worldRect();
            // A button is clear when it ends at least 4 units before LOG in x, or lies at least 4
            // units away from it in y. If LOG began at x = 500, a button level with it could reach
            // 496. One to the right of LOG at the same height would fail.
            EXPECT_TRUE(r.xMax() + 4 <= log.xMin() || r.yMax() + 4 <= log.yMin() || r.yMin() >= log.yMax() + 4)
                << b->gameObject()->name() << " " << r.xMin() << ".." << r.xMax() << " touches LOG " << log.xMin();
        }
        // Without a lower bound the loop would pass even if it found no buttons.
        EXPECT_GE(buttons, 2);
    }
}

TEST_F(QAConfigScreenTest, UnfoldingAVariableShowsItsParametersAndRowsAreReused) {
    BLQAManualConfigScreen* screen = OpenScreen();
    BLQAModeGroupedRCVariablesView* group = Active(screen->abTestViews())[1];
    BLQAModeRCVariableView* fast = group->itemViews()[0].get();
    float folded = fast->GetComponent<vb::RectTransform>()->sizeDelta().y;
    float groupBefore = group->GetComponent<vb::RectTransform>()->sizeDelta().y;
    // The parameter rows exist while the variable is still folded.
    ASSERT_EQ(fast->paramViews().size(), 2u);
    EXPECT_EQ(fast->paramViews()[0]->nameText->text(), "jump_force");
    EXPECT_EQ(fast->paramViews()[0]->valueText->text(), "1.2");
    fast->foldoutButton->Press();
    vb::Engine::StepFrames(16);
    float param = fast->paramViews()[0]->GetComponent<vb::RectTransform>()->sizeDelta().y;
    // Unfolding adds two margins of 30 and two parameter rows: rows of 40 would add 30 + 80 + 30 =
    // 140.
    EXPECT_FLOAT_EQ(fast->GetComponent<vb::RectTransform>()->sizeDelta().y, folded + 30 + 2 * param + 30);
    EXPECT_FLOAT_EQ(group->GetComponent<vb::RectTransform>()->sizeDelta().y, groupBefore + 60 + 2 * param)
        << "the group follows its row";

    // Fewer variables next time: the surplus rows are hidden, not destroyed.
    Write(BLQAModePersistenceClient::ALL_VARIABLES_FILE,
          R"([{"id":"x","type":"ABTEST","name":"aaa"},{"id":"only","type":"ABTEST","name":"jump_speed","params":{}}])");
    // Closing and reopening makes the screen read the list just written.
    console->OnConfigurationCancelled();
    console->OnReturnHome();
    ASSERT_EQ(Active(screen->abTestViews()).size(), 2u);
    // "aaa" sorts before "jump_speed", so the latter stays at index 1 and gets the row it had
    // before.
    ASSERT_EQ(screen->abTestViews()[1].get(), group) << "the same row, now with one cohort";
    EXPECT_EQ(screen->abTestViews().size(), 2u);
    EXPECT_EQ(group->itemViews().size(), 2u);
    EXPECT_FALSE(group->itemViews()[1]->gameObject()->activeSelf());
    // The remaining cohort has no parameters, so the rows that showed the old ones are hidden as
    // well.
    EXPECT_FALSE(fast->paramViews()[0]->gameObject()->activeSelf());
}

TEST_F(QAConfigScreenTest, BottomControlsMakeRoomForTheBannerWhileAdvertisementsAreOn) {
    BLQAManualConfigScreen* screen = OpenScreen();
    auto* bottom = screen->bottomControls.get();
    // Advertisements start switched on here, so the controls sit above the bottom edge.
    EXPECT_GT(bottom->anchoredPosition().y, 0.0f);
    // Flipping the toggle moves the controls down in the same call, with no frame stepped, and
    // stores the setting.
    screen->adsToggle->Flip();
    EXPECT_EQ(bottom->anchoredPosition().y, 0.0f);
    EXPECT_FALSE(BLQAModePersistenceClient::GetAdsEnabled());
}

}  // namespace
}  // namespace Brightloop::test
