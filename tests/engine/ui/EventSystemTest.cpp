/*
 * Tests how pointer input reaches UI controls: which one takes a press, what blocks or clips it,
 * and how toggles and sliders answer. Tests build canvases and boxes, send taps or drags at screen
 * points, and check what listeners recorded. Boxes are placed by offset from the middle of the
 * canvas at (540, 960), so tap points are written relative to that. Canvas order is also checked
 * directly, through the sorted list of root canvases.
 */
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace vb;
using namespace vb::test;

namespace {

// Records the names of clicked buttons in click order, so one comparison shows which control was
// hit and that no other was. The listeners keep a pointer to this object, so it must stay in place
// while its buttons can be clicked.
struct Clicks {
    std::vector<std::string> log;
    Button* Add(RectTransform* rt) {
        rt->gameObject()->AddComponent<Image>();
        auto* b = rt->gameObject()->AddComponent<Button>();
        std::string name = rt->name();
        b->onClick.AddListener([this, name] { log.push_back(name); });
        return b;
    }
};

}  // namespace

using EventSystemTest = UiFixture;

TEST_F(EventSystemTest, AClickReachesTheTopMostInteractableControlOnly) {
    GameObject* canvas = MakeCanvas();
    Clicks clicks;
    Button* below = clicks.Add(MakeBox("Below", canvas, {0, 0}, {400, 400}));
    Button* above = clicks.Add(MakeBox("Above", canvas, {100, 0}, {400, 400}));
    // Below spans x 340 to 740 and Above 440 to 840. So 590 lies on both, 360 on Below alone, and
    // (100, 100) on neither.
    Vector2 overlap{540 + 50, 960}, belowOnly{540 - 180, 960}, nowhere{100, 100};

    Tap(overlap);
    Tap(belowOnly);
    Tap(nowhere);
    // Above is the later sibling and so lies on top. The three taps give exactly two entries: none
    // for the empty spot, and no second one for the overlap.
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"Above", "Below"}));

    // A control that is not interactable still covers what is under it.
    clicks.log.clear();
    above->SetInteractable(false);
    Tap(overlap);
    EXPECT_TRUE(clicks.log.empty());
    above->SetInteractable(true);

    // A popup panel over both: it blocks the press, unless its group lets rays through.
    RectTransform* popup = MakeBox("Popup", canvas, {0, 0}, {1000, 1000});
    popup->gameObject()->AddComponent<Image>();
    auto* group = popup->gameObject()->AddComponent<CanvasGroup>();
    Tap(overlap);
    EXPECT_TRUE(clicks.log.empty());
    group->SetBlocksRaycasts(false);
    Tap(overlap);
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"Above"}));

    // A group that is not interactable disables the controls inside it.
    clicks.log.clear();
    auto* belowGroup = below->gameObject()->AddComponent<CanvasGroup>();
    belowGroup->SetInteractable(false);
    // The popup still covers this point; the tap gets past it because its group was told above to
    // let rays through. The empty log is therefore due to the new group on Below.
    Tap(belowOnly);
    EXPECT_TRUE(clicks.log.empty());
    // The button's own flag was not changed, so the group's state has to count in the answer.
    EXPECT_FALSE(below->IsInteractable());
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsOnTopWhateverTheHierarchy) {
    GameObject* front = MakeCanvas("Front", 5);
    GameObject* back = MakeCanvas("Back", 0);
    Clicks clicks;
    clicks.Add(MakeBox("OnFront", front, {0, 0}, {300, 300}));
    clicks.Add(MakeBox("OnBack", back, {0, 0}, {300, 300}));
    // Both boxes cover this point. Back was created later, so hierarchy order alone would favour
    // it; sorting order 5 against 0 decides for Front.
    Tap({540, 960});
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"OnFront"}));
    // An inactive canvas takes nothing.
    front->SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(clicks.log, (std::vector<std::string>{"OnFront", "OnBack"}));
}

// Drawing and hit order of root canvases: sorting order, then scene load order and hierarchy order.
TEST_F(EventSystemTest, RootCanvasesComeInSortingThenHierarchyOrder) {
    // Asks for the list anew at each call, so changes to order, activity or existence show up at
    // once. Canvases further back come first.
    auto names = [] {
        std::vector<std::string> out;
        for (Canvas* c : Canvas::SortedRootCanvases()) out.push_back(c->gameObject()->name());
        return out;
    };
    GameObject* a = MakeCanvas("A", 0);
    GameObject* b = MakeCanvas("B", 0);
    MakeCanvas("Below", -1);
    GameObject* nested = MakeCanvas("Nested", -5);
    // Under B this is no longer a root canvas and leaves the list; as a root, its order of -5
    // would put it first.
    nested->transform()->SetParent(b->transform(), false);
    Scene* later = SceneManager::CreateScene("Later");
    GameObject* inLater = GameObject::Create("C", later);
    inLater->AddComponent<RectTransform>();
    inLater->AddComponent<Canvas>();
    EXPECT_EQ(names(), (std::vector<std::string>{"Below", "A", "B", "C"}));
    // A and B share sorting order 0, so their sibling order decides. C stays behind both in the
    // list because its scene was created later.
    b->transform()->SetSiblingIndex(0);
    EXPECT_EQ(names(), (std::vector<std::string>{"Below", "B", "A", "C"}));
    a->SetActive(false);
    // With order 3, B moves past C, which has 0, although its scene comes first. A is missing
    // because it is inactive.
    b->GetComponent<Canvas>()->SetSortingOrder(3);
    EXPECT_EQ(names(), (std::vector<std::string>{"Below", "C", "B"}));
    DestroyImmediate(inLater);
    EXPECT_EQ(names(), (std::vector<std::string>{"Below", "B"}));
}

TEST_F(EventSystemTest, MasksClipWhatCanBeHitAndAReleaseElsewhereIsNoClick) {
    GameObject* canvas = MakeCanvas();
    RectTransform* viewport = MakeBox("Viewport", canvas, {0, 0}, {200, 200});
    viewport->gameObject()->AddComponent<RectMask2D>();
    Clicks clicks;
    clicks.Add(MakeBox("Wide", viewport->gameObject(), {0, 0}, {800, 100}));
    // The button spans x 140 to 940 but the mask shows 440 to 640, so 840 is clipped and 590 in
    // the next tap is not.
    Tap({540 + 300, 960});  // on the button, but outside the mask
    EXPECT_TRUE(clicks.log.empty());
    Tap({540 + 50, 960});
    EXPECT_EQ(clicks.log.size(), 1u);
    // Press on it, let go somewhere else: no click.
    Queue(InputEvent::Type::PointerDown, {540, 960});
    Engine::Step();
    Queue(InputEvent::Type::PointerUp, {100, 100});
    // Press and release are handled in separate frames, and the release at (100, 100) is off the
    // button, so the log keeps its single earlier entry.
    Engine::Step();
    EXPECT_EQ(clicks.log.size(), 1u);
}

TEST_F(EventSystemTest, AToggleGroupKeepsExactlyOneOn) {
    GameObject* canvas = MakeCanvas();
    RectTransform* groupRect = MakeBox("Group", canvas, {0, 0}, {900, 200});
    auto* group = groupRect->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::pair<int, bool>> changes;
    for (int i = 0; i < 3; ++i) {
        // The toggles are centred at x 240, 540 and 840, which the taps below aim at.
        RectTransform* rt = MakeBox("Toggle", groupRect->gameObject(), {-300.0f + 300.0f * i, 0}, {200, 200});
        rt->gameObject()->AddComponent<Image>();
        auto* t = rt->gameObject()->AddComponent<Toggle>();
        // Sets the starting state without calling listeners and before the group is joined, so the
        // recorded changes begin with the group's own choice.
        t->SetIsOnWithoutNotify(false);
        t->SetGroup(group);
        t->onValueChanged.AddListener([&changes, i](bool on) { changes.emplace_back(i, on); });
        toggles.push_back(t);
    }
    Engine::Step();  // Start: with none on, the first is switched on
    auto on = [&] {
        std::vector<bool> v;
        for (Toggle* t : toggles) v.push_back(t->isOn());
        return v;
    };
    EXPECT_EQ(on(), (std::vector<bool>{true, false, false}));

    Tap({540 + 300, 960});
    EXPECT_EQ(on(), (std::vector<bool>{false, false, true}));
    // Tapping the one that is on leaves it on; turning it off in code does too.
    Tap({540 + 300, 960});
    toggles[2]->SetIsOn(false);
    EXPECT_EQ(on(), (std::vector<bool>{false, false, true}));
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(on(), (std::vector<bool>{false, true, false}));
    // The toggle that gives way reports before the one that takes over: 0 goes off, then 2 goes
    // on. The second tap on 2 and the refused SetIsOn(false) leave no entry, as nothing changed.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {2, true}, {2, false}, {1, true}}));

    group->SetAllowSwitchOff(true);
    // Toggle 1 is the one that is on. With switching off allowed, tapping it leaves none on.
    Tap({540, 960});
    EXPECT_EQ(on(), (std::vector<bool>{false, false, false}));
}

TEST_F(EventSystemTest, SliderFollowsThePressAndDragInWholeNumbers) {
    GameObject* canvas = MakeCanvas();
    RectTransform* sliderRect = MakeBox("Slider", canvas, {0, 0}, {800, 60});
    sliderRect->gameObject()->AddComponent<Image>();
    RectTransform* fillArea = MakeRect("FillArea", sliderRect->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* fill = MakeRect("Fill", fillArea->gameObject(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* slider = sliderRect->gameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    // Added after range and rounding are set, so the first recorded value comes from the tap.
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    Tap({140 + 800 * 0.26f, 960});  // 2.6 rounds to 3
    EXPECT_FLOAT_EQ(slider->value(), 3);
    // The slider begins at x = 540 - 400 = 140 and is 800 wide. The fill shows the rounded value,
    // 0.3 * 800 = 240, not the pressed 0.26 * 800 = 208.
    ExpectRectNear(fill->worldRect(), Rect(140, 930, 240, 60), "fill at 3 of 10");
    Drag({140 + 400, 960}, {140 + 800 + 50, 970}, 4);  // past the end: clamped
    EXPECT_FLOAT_EQ(slider->value(), 10);
    // Just the first and last reports are checked, which leaves open how many values the drag
    // passes through on its way.
    EXPECT_EQ(values.front(), 3);
    EXPECT_EQ(values.back(), 10);
    // Values set from code are clamped to the range as well, here at the lower end.
    slider->SetValue(-4);
    EXPECT_FLOAT_EQ(slider->value(), 0);
}
