#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/records/ClientEntityData.h"
#include "gameflow/CampaignService.h"
#include "gameflow/GameController.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/currency/CurrencyDisplay.h"
#include "ui/currency/CurrencyUI.h"
#include "ui/screens/FailedViewModel.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/LevelCompleteViewModel.h"
#include "ui/screens/LevelProgressBar.h"
#include "ui/screens/SettingsViewModel.h"
#include "ui/screens/TutorialViewModel.h"

namespace Pellow::test {

// The in-level display and the other screens of play, laid out on the two phone sizes the game is
// checked at, with the main campaign at level 4 so that the caption shows.
class HudLayoutTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        MakeLevel(1, 2, 3, LevelAward::Silver);
        PlayMainCampaignAt(4, _holder, levels);
        screen = LoadScreen<InGameViewModel>("InGameScreen");
        ASSERT_NE(screen, nullptr);
        screen->Show();
        ui->CurrencyDisplay()->Show();
        vb::Engine::Step();
    }
    void SetScreen(int w, int h) {
        vb::Screen::SetSize(w, h);
        vb::Canvas::ForceUpdateCanvases();
    }
    static vb::Rect RectOf(vb::Component* c) { return c->GetComponent<vb::RectTransform>()->worldRect(); }
    // Pixels on screen of one interface unit at the graphic (as text is drawn).
    static float UnitsToPixels(vb::Component* c) {
        vb::Transform* t = c->transform();
        return (t->TransformPoint({1, 0, 0}) - t->TransformPoint({0, 0, 0})).magnitude();
    }

    InGameViewModel* screen = nullptr;
    ClientEntityData _holder;
};

const std::pair<int, int> kPhones[] = {{540, 960}, {720, 1280}};

TEST_F(HudLayoutTest, TheLevelCaptionStandsClearOfTheCoinCounter) {
    ASSERT_EQ(screen->LevelText()->text(), "Level 4");
    CurrencyUI* coins = ui->CurrencyDisplay()->SoftCurrencyUI();
    ASSERT_NE(coins, nullptr);
    // Shown as in play, where the title data switches the soft currency on.
    coins->gameObject()->SetActive(true);
    ASSERT_TRUE(coins->gameObject()->activeInHierarchy());
    for (auto [w, h] : kPhones) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SetScreen(w, h);
        vb::Rect caption = RectOf(screen->LevelText());
        // The lines drawn, centred in the caption's rectangle.
        float drawn = screen->LevelText()->VisibleLayout().height * UnitsToPixels(screen->LevelText());
        vb::Rect text(caption.x, caption.center().y - drawn / 2, caption.width, drawn);
        vb::Rect counter = RectOf(coins);
        EXPECT_FALSE(text.Overlaps(counter)) << "caption " << text.yMin() << ".." << text.yMax() << ", counter "
                                             << counter.yMin() << ".." << counter.yMax();
        EXPECT_LT(text.yMax(), counter.yMin()) << "the caption sits below the counter";
    }
}

// The figure can end farther from the goal than its start (thrown back, or carried on past the hoop
// after a dunk): the bar stays empty and its text never reads below nothing or above the whole.
TEST_F(HudLayoutTest, ThePercentageStaysBetweenNoneAndAll) {
    LevelProgressBar* bar = screen->ProgressBar();
    vb::Transform* percent = bar->transform()->Find("Percent");
    ASSERT_NE(percent, nullptr);
    auto* text = percent->GetComponent<vb::Text>();
    ASSERT_NE(text, nullptr);
    const std::pair<float, const char*> cases[] = {{-0.62f, "0%"}, {1.7f, "100%"}, {-0.3f, "0%"}};
    for (auto [progress, shown] : cases) {
        SCOPED_TRACE(progress);
        bar->SetProgress(progress);
        vb::Engine::StepFrames(240);  // the fill eases a tenth of the gap a frame
        EXPECT_EQ(text->text(), shown);
        EXPECT_GE(bar->Fill(), 0.0f);
        EXPECT_LE(bar->Fill(), 1.0f);
    }
}

TEST_F(HudLayoutTest, ThePercentageStandsOnADarkPlate) {
    vb::Transform* percent = screen->ProgressBar()->transform()->Find("Percent");
    ASSERT_NE(percent, nullptr);
    auto* text = percent->GetComponent<vb::Text>();
    ASSERT_NE(text, nullptr);
    for (auto [w, h] : kPhones) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SetScreen(w, h);
        vb::Rect drawn = RectOf(text);
        // An opaque dark graphic drawn before the text and under all of it.
        bool plate = false;
        for (const vb::Canvas::Item& item : ui->Canvas()->CollectItems()) {
            if (item.graphic == text) break;
            auto* image = dynamic_cast<vb::Image*>(item.graphic);
            if (!image || !image->transform()->IsChildOf(screen->ProgressBar()->transform())) continue;
            vb::Rect r = RectOf(image);
            vb::Color c = image->color();
            float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
            if (r.xMin() <= drawn.xMin() + 0.5f && r.xMax() >= drawn.xMax() - 0.5f && r.yMin() <= drawn.yMin() + 0.5f &&
                r.yMax() >= drawn.yMax() - 0.5f && c.a >= 0.8f && luminance < 0.3f)
                plate = true;
        }
        EXPECT_TRUE(plate);
        EXPECT_GE(text->ResolvedFontSize() * UnitsToPixels(text), 18.0f);
    }
}

TEST_F(HudLayoutTest, NoTextOfTheScreensIsDrawnBelowTwelvePixels) {
    std::vector<ViewModel*> screens{screen};
    screens.push_back(LoadScreen<LevelCompleteViewModel>("LevelCompleteScreen"));
    screens.push_back(LoadScreen<FailedViewModel>("FailedScreen"));
    screens.push_back(LoadScreen<TutorialViewModel>("TutorialScreen"));
    screens.push_back(LoadScreen<SettingsViewModel>("SettingsScreen"));
    for (ViewModel* s : screens) ASSERT_NE(s, nullptr);
    for (auto [w, h] : kPhones) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SetScreen(w, h);
        std::vector<vb::Text*> texts;
        for (ViewModel* s : screens)
            for (vb::Text* t : s->gameObject()->GetComponentsInChildren<vb::Text>(true)) texts.push_back(t);
        for (vb::Text* t : ui->CurrencyDisplay()->gameObject()->GetComponentsInChildren<vb::Text>(true)) texts.push_back(t);
        ASSERT_GT(texts.size(), 40u);
        for (vb::Text* t : texts) {
            float px = static_cast<float>(t->ResolvedFontSize()) * UnitsToPixels(t);
            EXPECT_GE(px, 12.0f) << t->gameObject()->name() << " \"" << t->text() << "\"";
        }
    }
}

// The counters draw over every screen; under a popup or the settings screen they dim with what lies
// under the scrim, and come back when it closes.
TEST_F(HudLayoutTest, TheCoinCounterDimsUnderPopupsAndTheSettingsScreen) {
    CurrencyDisplay* counter = ui->CurrencyDisplay();
    ASSERT_NE(counter, nullptr);
    vb::Engine::Step();
    EXPECT_FALSE(counter->Dimmed());
    EXPECT_FLOAT_EQ(vb::CanvasGroup::Alpha(counter->gameObject()), 1.0f);
    auto* settings = LoadScreen<SettingsViewModel>("SettingsScreen");
    ASSERT_NE(settings, nullptr);
    settings->Show();
    vb::Engine::Step();
    EXPECT_TRUE(counter->Dimmed());
    EXPECT_LT(vb::CanvasGroup::Alpha(counter->gameObject()), 0.5f);
    settings->Hide();
    vb::Engine::Step();
    EXPECT_FALSE(counter->Dimmed());
    ui->ShowErrorPopup("Error", "Something went wrong");
    vb::Engine::Step();
    EXPECT_TRUE(counter->Dimmed()) << "under the error popup";
}

}  // namespace Pellow::test
