/*
 * Checks how the tab bar turns feature states into a row of buttons and a set of swipeable pages,
 * and how presses, resets, hiding and a language change act on them. A test first publishes title
 * data through SetFeatures, then calls Init, which builds the row and pages from it, and then Show
 * if it needs the bar in use. Row reads back what is drawn, while LiveTabButtons gives the tabs
 * that own a page; the two differ, since a coming-soon tab is drawn but has no page. Title data
 * and language are global, so both are put back afterwards.
 */
#include "engine/text/Localization.h"
#include <memory>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "foundation/titledata/PellowTitleData.h"
#include "foundation/titledata/TitleDataService.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/menu/MainMenuTabButton.h"
#include "ui/menu/MainMenuViewModel.h"
#include "ui/menu/MainTabMenu.h"
#include "ui/menu/StoreViewModel.h"
#include "ui/screens/SettingsViewModel.h"
#include "ui/widgets/GreyscaleEffect.h"

namespace Pellow::test {

using State = TDFeatureState::FeatureState;
using Tab = MainTabMenuType;

// The tab bar from its prefab, with a store, a main menu and a settings screen in the stack.
class MainTabMenuTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Copied before anything that can fail, so that tear-down has data to restore even if the
        // bar is missing.
        _saved = std::make_shared<PellowTitleData>(TitleDataService::PellowTitleData());
        store = Screen<StoreViewModel>("StoreViewModel");
        menu = Screen<MainMenuViewModel>("MainMenuViewModel");
        settings = Screen<SettingsViewModel>("SettingsViewModel");
        bar = ui->MainTabMenu();
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override {
        TitleDataService::SetPellowTitleData(_saved);
        ScreenFixture::TearDown();
    }
    // Makes a bare stand-alone screen instead of loading its scene. The RectTransform goes on
    // before the screen component, and the object is inactive by the time it is pushed.
    template <class T> T* Screen(const char* name) {
        vb::GameObject* go = vb::GameObject::Create(name);
        go->AddComponent<vb::RectTransform>();
        T* screen = go->AddComponent<T>();
        go->SetActive(false);
        stack->PushViewModel(screen);
        return screen;
    }
    struct Feature {
        Tab tab;
        State state;
        bool show;
        int order;
    };
    // Starts from default title data, not from the saved copy, so a tab left out of the list keeps
    // its default state. Of the four values in a state, the second is fixed at 0 here. Call it
    // before Init.
    void SetFeatures(const std::vector<Feature>& features) {
        auto data = std::make_shared<PellowTitleData>();
        TDMajorFeatures& f = data->Features.MajorFeatures;
        for (const Feature& x : features) {
            TDFeatureState s{x.state, 0, x.show, x.order};
            switch (x.tab) {
                case Tab::Store: f.Store = s; break;
                case Tab::Play: f.Play = s; break;
                case Tab::Social: f.Social = s; break;
                case Tab::Equipment: f.Equipment = s; break;
                case Tab::Events: f.Events = s; break;
                case Tab::Settings: f.Settings = s; break;
            }
        }
        TitleDataService::SetPellowTitleData(data);
    }
    MainMenuTabButton* Button(Tab tab) const {
        for (auto& b : bar->AllTabButtons())
            if (b->MenuType() == tab) return b.get();
        return nullptr;
    }
    static std::vector<Tab> Types(const std::vector<MainMenuTabButton*>& buttons) {
        std::vector<Tab> out;
        for (auto* b : buttons) out.push_back(b->MenuType());
        return out;
    }
    // The shown buttons in the order the row draws them.
    std::vector<Tab> Row() const {
        std::vector<Tab> out;
        // The Play button is used to find the row, so the bar must contain one. Children are read
        // in sibling order and inactive ones skipped, which makes the result both the order and
        // the visibility check.
        vb::GameObject* row = Button(Tab::Play)->transform()->parent()->gameObject();
        for (int i = 0; i < row->childCount(); ++i)
            if (auto* b = row->child(i)->GetComponent<MainMenuTabButton>(); b && row->child(i)->activeSelf())
                out.push_back(b->MenuType());
        return out;
    }

    StoreViewModel* store = nullptr;
    MainMenuViewModel* menu = nullptr;
    SettingsViewModel* settings = nullptr;
    MainTabMenu* bar = nullptr;

private:
    std::shared_ptr<PellowTitleData> _saved;
};

TEST_F(MainTabMenuTest, BuildsTheRowAndPagesFromTheFeatureStates) {
    struct Case {
        const char* what;
        std::vector<Feature> features;
        Tab defaultTab;
        std::vector<Tab> row, pages;
        int defaultIndex;
        const char* error;
    };
    // Sorted by the last number this gives Settings 0, Play 1, Store 2, Social 3. Equipment asks
    // to be shown but is not implemented, so it stays out of the row, as does the disabled Events.
    const std::vector<Feature> example = {{Tab::Store, State::Live, true, 2},     {Tab::Play, State::Live, true, 1},
                                          {Tab::Social, State::ComingSoon, true, 3}, {Tab::Equipment, State::NotImplimented, true, 4},
                                          {Tab::Events, State::Disabled, false, 5},  {Tab::Settings, State::Live, true, 0}};
    // In the first case Social is in the row but not in the pages, and Play is page 1. In the
    // second, Events has no page, so the bar falls back to index 0, which is Settings, and logs an
    // error. In the third all orders are 0, so the sort has to be stable: Store, Play, Settings,
    // with Play at 1.
    const Case cases[] = {
        {"the designers' example", example, Tab::Play, {Tab::Settings, Tab::Play, Tab::Store, Tab::Social},
         {Tab::Settings, Tab::Play, Tab::Store}, 1, nullptr},
        {"a default tab that is not live", example, Tab::Events, {Tab::Settings, Tab::Play, Tab::Store, Tab::Social},
         {Tab::Settings, Tab::Play, Tab::Store}, 0,
         "NEEDS FIX: The defualt tab is set to Events but it could not be located in the tabs being shown in game"},
        {"equal orders keep the editor's order",
         {{Tab::Store, State::Live, true, 0}, {Tab::Play, State::Live, true, 0}, {Tab::Settings, State::Live, true, 0}},
         Tab::Play, {Tab::Store, Tab::Play, Tab::Settings}, {Tab::Store, Tab::Play, Tab::Settings}, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        SetFeatures(c.features);
        bar->SetDefaultTab(c.defaultTab);
        // Opened after the set-up and just before Init, so that messages from building the fixture
        // do not count towards the expected number of errors.
        vb::LogCapture log;
        bar->Init();
        EXPECT_EQ(Row(), c.row);
        EXPECT_EQ(Types(bar->LiveTabButtons()), c.pages);
        EXPECT_EQ(bar->DefaultTabIndex(), c.defaultIndex);
        EXPECT_EQ(bar->ScrollSnap()->pageCount(), static_cast<int>(c.pages.size()));
        EXPECT_EQ(bar->ScrollSnap()->currentPage(), c.defaultIndex);
        ASSERT_NE(bar->ActiveTab(), nullptr);
        // The index refers to the pages, not to the row or the enum, so in the fallback case the
        // active tab is Settings even though Events was asked for.
        EXPECT_EQ(bar->ActiveTab()->MenuType(), c.pages[static_cast<size_t>(c.defaultIndex)]);
        if (c.error) EXPECT_TRUE(log.Contains(c.error, vb::LogLevel::Error));
        else EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 0);
    }
    // The example's look: Social greyed with its label, hidden tabs and their screens off.
    TearDown();
    SetUp();
    SetFeatures(example);
    bar->Init();
    MainMenuTabButton* social = Button(Tab::Social);
    EXPECT_FLOAT_EQ(social->CanvasGroup()->alpha(), 0.6f);
    EXPECT_TRUE(social->ComingSoonText()->gameObject()->activeSelf());
    EXPECT_FALSE(Button(Tab::Equipment)->gameObject()->activeSelf());
    EXPECT_FALSE(Button(Tab::Events)->gameObject()->activeSelf());
    // Two levels up, because Init puts a page object between the screen and the layout group.
    EXPECT_EQ(menu->transform()->parent()->parent(), bar->LayoutGroupRect()->transform()) << "the menu sits in a page";
}

TEST_F(MainTabMenuTest, WithNoLiveTabTheBarLogsAndBuildsNothing) {
    // The store is drawn as coming soon but is not live, and nothing else is made live, so there
    // is no page to build.
    SetFeatures({{Tab::Store, State::ComingSoon, true, 0}});
    vb::LogCapture log;
    bar->Init();
    EXPECT_TRUE(log.Contains("No tab is live", vb::LogLevel::Error));
    EXPECT_TRUE(bar->LiveTabButtons().empty());
    EXPECT_EQ(bar->ScrollSnap()->pageCount(), 0);
    EXPECT_EQ(bar->ActiveTab(), nullptr);
    // None of these may reach for a page that is not there.
    bar->GoToDefaultTab();
    bar->SetTabActive(0);
    bar->OnReset();
    bar->OnSelectionChange(0);
    EXPECT_EQ(bar->ActiveTab(), nullptr);
    // Init counts as done even when it built nothing.
    EXPECT_TRUE(bar->initiated());
}

TEST_F(MainTabMenuTest, PagesAreTheCanvasWidthPlusTheSpacer) {
    SetFeatures({{Tab::Store, State::Live, true, 2}, {Tab::Play, State::Live, true, 1}, {Tab::Settings, State::Live, true, 0}});
    bar->Init();
    const float w = ui->CanvasRectTransform()->rect().width;
    // The widths below depend on this one, so it is asserted first. Each page is 1080 plus a
    // spacer of 100, which is 1180, and three of them make 3540. The screen inside a page keeps
    // the plain canvas width of 1080.
    ASSERT_NEAR(w, 1080, 0.5f);
    EXPECT_NEAR(bar->LayoutGroupRect()->sizeDelta().x, 3540, 0.5f);
    vb::GameObject* group = bar->LayoutGroupRect()->gameObject();
    ASSERT_EQ(group->childCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(group->child(i)->GetComponent<vb::RectTransform>()->sizeDelta().x, 1180, 0.5f);
    EXPECT_NEAR(menu->RectTransform()->rect().width, 1080, 0.5f);
}

TEST_F(MainTabMenuTest, PressesMoveTheFocusAndLockedTabsOnlyShake) {
    SetFeatures({{Tab::Store, State::Live, true, 2}, {Tab::Play, State::Live, true, 1},
                 {Tab::Social, State::ComingSoon, true, 3}, {Tab::Settings, State::Live, true, 0}});
    bar->Init();
    bar->Show();
    vb::Engine::Step();
    // The click counts below run from here and are not cleared again.
    UISounds::Clear();
    // The active tab: nothing, not even a click.
    Button(Tab::Play)->OnPressed();
    EXPECT_EQ(UISounds::Count("GenericClick"), 0);
    // A coming-soon tab shakes its icon and vibrates; the page stays.
    MainMenuTabButton* social = Button(Tab::Social);
    const vb::Vector2 home = social->Icon()->anchoredPosition();
    social->OnPressed();
    // Six frames is early enough to catch the icon away from its place; after the further second
    // it must be back there, so the shake leaves no drift.
    vb::Engine::StepFrames(6);
    EXPECT_NE(social->Icon()->anchoredPosition(), home) << "the icon shakes";
    EXPECT_EQ(bar->ActiveTab()->MenuType(), Tab::Play);
    EXPECT_GE(UISounds::Count("haptic:Button"), 1);
    Seconds(1);
    EXPECT_NEAR(social->Icon()->anchoredPosition().x, home.x, 0.01f);
    EXPECT_NEAR(social->Icon()->anchoredPosition().y, home.y, 0.01f);
    // Two quick presses: the indicator ends under the second tab, at its width less 8.
    Button(Tab::Settings)->OnPressed();
    vb::Engine::StepFrames(3);
    Button(Tab::Store)->OnPressed();
    // One click each for Settings and Store. Since the count was not cleared in between, it also
    // shows that the locked Social tab made no click.
    EXPECT_EQ(UISounds::Count("GenericClick"), 2);
    Seconds(1);
    vb::RectTransform* target = Button(Tab::Store)->RectTransform();
    EXPECT_NEAR(bar->TabFocusIndicator()->anchoredPosition().x, target->anchoredPosition().x, 0.5f);
    EXPECT_NEAR(bar->TabFocusIndicator()->sizeDelta().x, target->rect().width - 8, 0.5f);
    EXPECT_EQ(bar->ActiveTab()->MenuType(), Tab::Store);
    // Pages are numbered by order among the live tabs: Settings 0, Play 1, Store 2. Social is in
    // the row but takes no number.
    EXPECT_EQ(bar->ScrollSnap()->currentPage(), 2);
    EXPECT_FALSE(bar->onDefaultTab);
    // A reset goes back to the default tab.
    bar->OnReset();
    EXPECT_EQ(bar->ActiveTab()->MenuType(), Tab::Play);
    EXPECT_TRUE(bar->onDefaultTab);
}

// A restart straight into the level (the bar hidden) leaves every page as it is; the bar goes back
// to its default tab when it next shows.
TEST_F(MainTabMenuTest, AResetWhileTheBarIsHiddenTouchesNoPage) {
    SetFeatures({{Tab::Store, State::Live, true, 2}, {Tab::Play, State::Live, true, 1}, {Tab::Settings, State::Live, true, 0}});
    bar->Init();
    bar->Show();
    vb::Engine::Step();
    Button(Tab::Store)->OnPressed();
    Seconds(1);
    ASSERT_EQ(bar->ActiveTab()->MenuType(), Tab::Store);
    // Remembered before hiding, so the resets below can be compared with the page the player left.
    const int page = bar->ScrollSnap()->currentPage();
    bar->Hide();
    // A frame runs after each reset, so a page change put off to the next update would be caught
    // too. Several rounds show that repeated resets do not add up.
    for (int restart = 0; restart < 3; ++restart) {
        bar->OnReset();
        vb::Engine::Step();
    }
    EXPECT_EQ(bar->ActiveTab()->MenuType(), Tab::Store);
    EXPECT_EQ(bar->ScrollSnap()->currentPage(), page);
    EXPECT_FALSE(bar->ScrollSnap()->gameObject()->activeSelf()) << "the pages stay hidden";
    // The reset asked for while hidden takes effect here, and within the call itself: the checks
    // follow without a frame in between.
    bar->Show();
    EXPECT_EQ(bar->ActiveTab()->MenuType(), Tab::Play);
    EXPECT_TRUE(bar->onDefaultTab);
}

// A tab that unlocks at a level says so in the current language, and keeps saying so when the
// language changes (its own name does not come back over it).
TEST_F(MainTabMenuTest, ALockedTabsLabelFollowsTheLanguage) {
    SetFeatures({{Tab::Store, State::UnlocksAtLevel, true, 2}, {Tab::Play, State::Live, true, 1}});
    // Set explicitly, because the language is global and the test changes it; the last line
    // returns it to English for the tests that follow.
    vb::Localization::SetCurrentLanguage("en");
    bar->Init();
    bar->Show();
    vb::Engine::Step();
    MainMenuTabButton* store = Button(Tab::Store);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Label()->text(), vb::Localization::Get("locked"));
    vb::Localization::SetCurrentLanguage("de");
    vb::Engine::Step();
    // Compared with the literal German word, not with a lookup, so the check fails if the label or
    // the lookup stays in English.
    EXPECT_EQ(store->Label()->text(), "GESPERRT");
    EXPECT_EQ(Button(Tab::Play)->Label()->text(), vb::Localization::Get("play"));
    vb::Localization::SetCurrentLanguage("en");
}

}  // namespace Pellow::test
