/*
 * Lays out the game's screens, popups and in-level messages in each language and at two phone
 * sizes, and fails on text that is too small, leaves its rectangle, covers another text or is
 * repeated during play. States() pairs a name with a function that opens one state and returns the
 * root objects to examine. For each language the test hides what was open, runs that function,
 * then resizes the screen, forces a layout and collects the visible texts with DrawnTexts. Boxes
 * are compared in screen space, so texts under different parents and scales can be measured
 * against each other. The language must be set before a state opens, since strings are looked up
 * at that moment.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "economy/shop/StoreManager.h"
#include "engine/core/SceneFile.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/records/ClientEntityData.h"
#include "gameflow/CampaignService.h"
#include "gameflow/GameController.h"
#include "tests/ui/MenuScreensFixture.h"
#include "ui/IncentiveText.h"
#include "ui/IncentiveTextManager.h"
#include "ui/currency/CurrencyDisplay.h"
#include "ui/equipment/EquipmentViewModel.h"
#include "ui/screens/FailedViewModel.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/LevelCompleteViewModel.h"
#include "ui/screens/TutorialPartUI.h"
#include "ui/screens/TutorialViewModel.h"
#include "ui/settings/ChangeNameViewModel.h"
#include "ui/settings/DeleteAccountViewModel.h"
#include "ui/settings/GraphicsPopupViewModel.h"
#include "ui/settings/LanguagePopupViewModel.h"

namespace Pellow::test {
namespace {

// One text as it is drawn: the lines' box and the rectangle it is laid out in, in screen pixels.
struct DrawnText {
    // Borrowed from the scene, so a DrawnText is of use only while the screens stand as they were
    // measured; the list is built anew for each size.
    vb::Text* text = nullptr;
    vb::Rect drawn;
    vb::Rect box;
    float pixels = 0;  // the font size on screen
    std::string Name() const {
        std::string path;
        // Climbs from the text to the root and puts each parent's name in front, so a Label under
        // Panel under Shop reads Shop/Panel/Label in a failure message.
        for (vb::Transform* t = text->transform(); t; t = t->parent())
            path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
        return path + " \"" + (text->icon().empty() ? text->text() : "icon:" + text->icon()) + "\"";
    }
};

// Two opposite corners describe an unrotated rectangle. The min and max put them back in order
// when a scale is negative: with a scale of -1, x from 10 to 30 becomes -10 and -30 and is
// returned as -30 to -10.
vb::Rect ToScreen(vb::Transform* t, const vb::Rect& local) {
    vb::Vector3 a = t->TransformPoint({local.xMin(), local.yMin(), 0});
    vb::Vector3 b = t->TransformPoint({local.xMax(), local.yMax(), 0});
    return vb::Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// Tells whether a player could see the text at all. A hidden or blank text must not count, or it
// would be reported as lying over the one shown in its place.
bool Seen(vb::Text* t) {
    if (!t->enabled() || !t->gameObject()->activeInHierarchy()) return false;
    if (t->text().empty() && t->icon().empty()) return false;
    if (t->color().a <= 0.01f) return false;
    // A group fades all that lies under it, so the groups of the text's own object and of its
    // parents up to the root are looked at. Each alpha is tested by itself, not multiplied with
    // the others.
    for (vb::Transform* p = t->transform(); p; p = p->parent())
        if (auto* group = p->GetComponent<vb::CanvasGroup>(); group && group->alpha() <= 0.01f) return false;
    return true;
}

// Null and inactive roots are passed over, so a state may list an object that does not exist. No
// root may lie inside another: its texts would be listed twice and would then count as drawn twice
// over the level.
std::vector<DrawnText> DrawnTexts(const std::vector<vb::GameObject*>& roots) {
    std::vector<DrawnText> out;
    for (vb::GameObject* root : roots) {
        if (!root || !root->activeInHierarchy()) continue;
        for (vb::Text* t : root->GetComponentsInChildren<vb::Text>(false)) {
            if (!Seen(t)) continue;
            vb::RectTransform* rt = t->GetComponent<vb::RectTransform>();
            if (!rt) continue;
            vb::TextLayout::Result layout = t->VisibleLayout();
            if (layout.lines.empty()) continue;
            vb::Rect r = rt->rect();
            // The alignment shares out the free space: a layout 120 wide in a rectangle 200 wide
            // with a fraction of 0.5 starts 40 from the left edge. A layout 240 wide gives -20
            // instead and sticks out on both sides, which is what the box check has to notice.
            float x = r.xMin() + (r.width - layout.width) * vb::HorizontalFraction(t->alignment());
            // Here y grows upwards, so the free height is taken off the upper edge, and the
            // rectangle below starts at top minus the layout's height. With 100 high, a layout of
            // 40 and a fraction of 0.5, the top lies 30 under yMax.
            float top = r.yMax() - (r.height - layout.height) * vb::VerticalFraction(t->alignment());
            DrawnText d;
            d.text = t;
            d.drawn = ToScreen(t->transform(), vb::Rect(x, top - layout.height, layout.width, layout.height));
            d.box = ToScreen(t->transform(), r);
            // The distance between two transformed points one unit apart is the scale gathered
            // from all parents, with the position cancelled out. A font size of 30 at a scale of
            // 0.5 is thus recorded as 15 pixels.
            vb::Vector3 o = t->transform()->TransformPoint({0, 0, 0}), u = t->transform()->TransformPoint({1, 0, 0});
            d.pixels = static_cast<float>(t->ResolvedFontSize()) * (u - o).magnitude();
            out.push_back(d);
        }
    }
    return out;
}

// The line box holds the font's leading above and below the letters; that margin may reach past the
// rectangle or under a neighbour's without any letter doing so.
vb::Rect Letters(const DrawnText& d) {
    // At 50 pixels this takes 6 off the top and 6 off the bottom, so a line box 60 high becomes
    // 48. The width is left whole, and in a text of several lines just the outer edges are
    // trimmed. The max keeps a very low box from getting a negative height.
    float lead = d.pixels * 0.12f;
    vb::Rect r = d.drawn;
    return vb::Rect(r.x, r.y + lead, r.width, std::max(0.0f, r.height - 2 * lead));
}

// One pixel of slack on each side absorbs rounding: an inner edge at 9.2 passes against an outer
// edge at 10, one at 8.9 does not.
bool Contains(const vb::Rect& outer, const vb::Rect& inner) {
    return inner.xMin() >= outer.xMin() - 1 && inner.xMax() <= outer.xMax() + 1 && inner.yMin() >= outer.yMin() - 1 &&
           inner.yMax() <= outer.yMax() + 1;
}

// A number on its medal, a dot on its circle: a text drawn wholly on a picture of the icon font, or
// on the picture of its own parent, is meant to lie there.
bool OnItsPicture(const DrawnText& a, const DrawnText& b) {
    if (a.text->transform()->IsChildOf(b.text->transform()) || b.text->transform()->IsChildOf(a.text->transform()))
        return true;
    // The untrimmed line boxes are used here, and the text has to lie inside the icon on all four
    // sides. A label that merely reaches over an icon's edge is still compared as an overlap.
    return (!a.text->icon().empty() && Contains(a.drawn, b.drawn)) || (!b.text->icon().empty() && Contains(b.drawn, a.drawn));
}

// Boxes overlap when they reach into each other by more than the margin in both directions. With a
// margin of 1, the spans 0 to 10 and 9 to 20 do not count, while 0 to 10 and 8.5 to 20 do.
bool Overlap(const vb::Rect& a, const vb::Rect& b, float margin) {
    return a.xMin() + margin < b.xMax() && b.xMin() + margin < a.xMax() && a.yMin() + margin < b.yMax() &&
           b.yMin() + margin < a.yMax();
}

// Every screen, popup and state of the display a player meets, laid out in every shipped language on
// the two phone sizes: no text leaves its rectangle, none lies over another, none is under 12 px.
class ScreenTextLayoutTest : public MenuScreensFixture {
protected:
    void SetUp() override {
        MenuScreensFixture::SetUp();
        MakeLevel(1, 2, 3, LevelAward::Silver);
        PlayMainCampaignAt(4, _holder, levels);
        inGame = LoadScreen<InGameViewModel>("InGameScreen");
        tutorial = LoadScreen<TutorialViewModel>("TutorialScreen");
        complete = LoadScreen<LevelCompleteViewModel>("LevelCompleteScreen");
        failed = LoadScreen<FailedViewModel>("FailedScreen");
        // A fatal failure in SetUp makes gtest skip the test body, so the states may use these
        // four pointers without checking them.
        ASSERT_TRUE(inGame && tutorial && complete && failed);
        vb::GameObject* shopObject = vb::SceneFile::InstantiatePrefab("Shop", ui->transform());
        ASSERT_NE(shopObject, nullptr);
        shop = shopObject->GetComponent<StoreManager>();
        // The equipment screen is fetched from the stack below, so the menu's screens have to be
        // stacked first.
        ASSERT_TRUE(StackScreensOf("UIMainMenu"));
        equipment = stack->GetViewModel<EquipmentViewModel>();
        ASSERT_NE(equipment, nullptr);
        // One frame gives the new objects their first update before a state opens them.
        vb::Engine::Step();
    }

    // The states follow one another in the same scene, so what the last one opened is put away
    // before the next is shown. The shop is closed by its own call and gets 0.2 s of frames to
    // finish.
    void HideAll() {
        if (shop && shop->IsOpen()) {
            shop->Close(0.0f);
            Seconds(0.2f);
        }
        // Switching the objects off directly takes effect at once, with no hide animation to wait
        // for.
        for (ViewModel* vm : stack->viewModels()) vm->gameObject()->SetActive(false);
        // Inactive texts are visited too, so a message left from the fever or dunk state cannot
        // turn up in the next state that examines the manager.
        if (IncentiveTextManager* m = ui->IncentiveTextManager())
            for (IncentiveText* t : m->gameObject()->GetComponentsInChildren<IncentiveText>(true)) t->gameObject()->SetActive(false);
    }
    // This and Incentives() give null when the ui has no such part, which DrawnTexts accepts as a
    // root.
    vb::GameObject* Counter() const { return ui->CurrencyDisplay() ? ui->CurrencyDisplay()->gameObject() : nullptr; }
    vb::GameObject* Incentives() const { return ui->IncentiveTextManager() ? ui->IncentiveTextManager()->gameObject() : nullptr; }

    // What the state shows; the texts of these objects are drawn together.
    struct State {
        // More than a label: the test compares this name to choose the states that are checked for
        // repeated text. Renaming "fever", or dropping the "tutorial" prefix, would take a state
        // out of that check without any failure.
        const char* name;
        // Opens the state and returns its roots. Texts outside the roots are not examined, even if
        // they are on screen.
        std::function<std::vector<vb::GameObject*>()> show;
    };
    // The functions outlive this call, so they hold play and the term by value; nothing is opened
    // until the test calls show.
    std::vector<State> States() {
        auto play = [this] {
            inGame->Show();
            ui->CurrencyDisplay()->Show();
        };
        // Returns a function rather than doing the work, so the term is looked up when the state
        // opens and comes out in the language set by then.
        auto tutorialPhase = [this, play](const char* term) {
            return [this, play, term] {
                play();
                tutorial->Show();
                tutorial->InstructionsText()->gameObject()->SetActive(true);
                tutorial->InstructionsText()->SetText(vb::Localization::Get(term));
                // The same instruction goes into both places it can appear in. If both were
                // visible with the same string, the check for repeated text would report them.
                if (IncentiveText* i = tutorial->InstructionsIncentiveText()) {
                    i->gameObject()->SetActive(true);
                    i->Init("", vb::Localization::Get(term));
                    // Seen() leaves out transparent text, so without full alpha the instruction
                    // could go unmeasured.
                    i->SetAlpha(1);
                }
                return std::vector<vb::GameObject*>{inGame->gameObject(), tutorial->gameObject(), Counter()};
            };
        };
        return {
            {"in-level", [this, play] {
                 play();
                 return std::vector<vb::GameObject*>{inGame->gameObject(), Counter()};
             }},
            {"fever", [this, play] {
                 play();
                 // In the air, where the hint has gone; at the start of its bounce, the largest it is drawn.
                 inGame->TapToJumpUI()->gameObject()->SetActive(false);
                 ui->IncentiveTextManager()->ShowFeverIncentiveCombo(3);
                 vb::Engine::Step();
                 return std::vector<vb::GameObject*>{inGame->gameObject(), Counter(), Incentives()};
             }},
            {"dunk", [this, play] {
                 play();
                 inGame->TapToJumpUI()->gameObject()->SetActive(false);
                 ui->IncentiveTextManager()->ShowDunkIncentive(2);
                 vb::Engine::Step();
                 return std::vector<vb::GameObject*>{inGame->gameObject(), Counter(), Incentives()};
             }},
            {"tutorial: keep holding", tutorialPhase("keep-holding-down")},
            {"tutorial: flip", tutorialPhase("hold-down-to-flip")},
            {"tutorial: release", tutorialPhase("release-to-dunk")},
            {"complete", [this] {
                 complete->Show();
                 // Sizes are read from the current scale, so a text caught while still growing
                 // would be measured too small. The waits in the other states serve the same end.
                 Seconds(2.5f);
                 return std::vector<vb::GameObject*>{complete->gameObject()};
             }},
            {"failed", [this] {
                 failed->Show();
                 Seconds(1.0f);
                 return std::vector<vb::GameObject*>{failed->gameObject()};
             }},
            {"settings", [this] {
                 settings->Show();
                 return std::vector<vb::GameObject*>{settings->gameObject()};
             }},
            {"shop", [this, play] {
                 // The level is open beneath the shop but is not among the roots, so its texts are
                 // not compared with the shop's.
                 play();
                 shop->Open();
                 Seconds(1.0f);
                 return std::vector<vb::GameObject*>{shop->gameObject(), Counter()};
             }},
            {"equipment", [this] {
                 equipment->Show();
                 Seconds(0.5f);
                 return std::vector<vb::GameObject*>{equipment->gameObject()};
             }},
            {"graphics popup", [this] { return Popup<GraphicsPopupViewModel>(); }},
            {"language popup", [this] { return Popup<LanguagePopupViewModel>(); }},
            {"delete popup", [this] { return Popup<DeleteAccountViewModel>(); }},
            {"change name popup", [this] { return Popup<ChangeNameViewModel>(); }},
        };
    }
    // Settings is shown underneath, as it would be in the game, but just the popup is returned;
    // otherwise each settings label behind it could count as an overlap.
    template <class T> std::vector<vb::GameObject*> Popup() {
        settings->Show();
        T* popup = stack->GetViewModelAndPushToTop<T>();
        popup->Show();
        Seconds(1.2f);  // the holder's scale-in settles
        return {popup->gameObject()};
    }

    InGameViewModel* inGame = nullptr;
    TutorialViewModel* tutorial = nullptr;
    LevelCompleteViewModel* complete = nullptr;
    FailedViewModel* failed = nullptr;
    StoreManager* shop = nullptr;
    EquipmentViewModel* equipment = nullptr;
    ClientEntityData _holder;
};

TEST_F(ScreenTextLayoutTest, EveryTextFitsItsBoxOverlapsNoOtherAndIsLegible) {
    // Both sizes are 9:16, so they differ in scale and not in shape. Where the canvas scales with
    // the width, text of 12 pixels on the first is 16 on the second, which makes the first the
    // harder one for legibility.
    const std::pair<int, int> phones[] = {{540, 960}, {720, 1280}};
    const std::vector<std::string> languages = vb::Localization::Languages();
    // Without loaded language tables the loops below would have little or nothing to check.
    ASSERT_GE(languages.size(), 2u);
    int checked = 0;
    for (const std::string& language : languages) {
        vb::Localization::SetCurrentLanguage(language);
        for (const State& state : States()) {
            HideAll();
            // The state is opened once and then measured at both sizes, so its layout also has to
            // follow a change of screen size while it is open.
            std::vector<vb::GameObject*> roots = state.show();
            for (auto [w, h] : phones) {
                SCOPED_TRACE(language + ", " + state.name + ", " + std::to_string(w) + "x" + std::to_string(h));
                vb::Screen::SetSize(w, h);
                // Lays the canvases out at once; without it the rectangles could still be those of
                // the previous size.
                vb::Canvas::ForceUpdateCanvases();
                std::vector<DrawnText> texts = DrawnTexts(roots);
                // A state that shows nothing would pass each check below, so it counts as a
                // failure itself.
                EXPECT_FALSE(texts.empty());
                for (const DrawnText& d : texts) {
                    ++checked;
                    EXPECT_GE(d.pixels, 12.0f) << d.Name();
                    vb::Rect letters = Letters(d);
                    EXPECT_TRUE(Contains(d.box, letters))
                        << d.Name() << " runs out of its box: " << letters.xMin() << ".." << letters.xMax() << " x "
                        << letters.yMin() << ".." << letters.yMax() << " in " << d.box.xMin() << ".." << d.box.xMax()
                        << " x " << d.box.yMin() << ".." << d.box.yMax();
                }
                // Over the level nothing is said twice at once (one instruction in two places, or two
                // colours); lists elsewhere repeat prices and labels by design.
                const bool overTheLevel = std::string(state.name) == "in-level" || std::string(state.name) == "fever" ||
                                          std::string(state.name) == "dunk" || std::string(state.name).rfind("tutorial", 0) == 0;
                // For the other states the condition is false from the start and the loop does not
                // run.
                for (size_t i = 0; overTheLevel && i < texts.size(); ++i)
                    for (size_t j = i + 1; j < texts.size(); ++j) {
                        // Strings under three bytes are let through, since short numbers such as
                        // "12" can rightly appear in two places. Icons are left out as well.
                        const std::string& a = texts[i].text->text();
                        if (a.size() >= 3 && texts[i].text->icon().empty() && a == texts[j].text->text())
                            ADD_FAILURE() << "\"" << a << "\" is drawn twice: " << texts[i].Name() << " and " << texts[j].Name();
                    }
                // Starting j after i compares each pair once and no text with itself.
                for (size_t i = 0; i < texts.size(); ++i)
                    for (size_t j = i + 1; j < texts.size(); ++j) {
                        if (OnItsPicture(texts[i], texts[j])) continue;
                        EXPECT_FALSE(Overlap(Letters(texts[i]), Letters(texts[j]), 1.0f))
                            << texts[i].Name() << " lies over " << texts[j].Name();
                    }
            }
        }
    }
    // Guards against a run that passes because it saw almost nothing. There are 15 states and two
    // sizes, so two languages make 60 rounds, and more than 500 texts means over eight per round
    // on average.
    EXPECT_GT(checked, 500);
}

}  // namespace
}  // namespace Pellow::test
