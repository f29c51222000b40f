#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace vb;
using namespace vb::test;

using RectLayoutTest = UiFixture;

// Anchors, pivots and offsets under the 1080x1920 reference canvas (match 0.5): on the reference
// screen units are pixels; on a 1280x720 landscape screen the canvas is 1920x1080 units at 2/3 px each.
TEST_F(RectLayoutTest, RectanglesOnPortraitAndLandscapeScreens) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect portrait, landscape;  // screen pixels, y up
    } cases[] = {
        {"stretched over the canvas", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}, {0, 0, 1280, 720}},
        {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100},
         {573.333f, 326.667f, 133.333f, 66.667f}},
        {"top-right corner, inset", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {300, 120}, {760, 1770, 300, 120},
         {1066.667f, 620, 200, 80}},
        {"bottom bar, stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-100, 150}, {50, 10, 980, 150},
         {33.333f, 6.667f, 1213.333f, 100}},
        {"left half, pivot at the left edge", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 1920},
         {0, 0, 640, 720}},
    };
    struct Screen_ {
        int w, h;
        bool portrait;
    } screens[] = {{1080, 1920, true}, {1280, 720, false}};
    for (const Screen_& s : screens) {
        Engine::Reset();
        Screen::SetSize(s.w, s.h);
        GameObject* canvas = MakeCanvas();
        std::vector<RectTransform*> rects;
        for (const Case& c : cases) rects.push_back(MakeRect(c.what, canvas, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size));
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), s.portrait ? 1.0f : 2.0f / 3.0f, 1e-5f);
        for (size_t i = 0; i < rects.size(); ++i)
            ExpectRectNear(rects[i]->worldRect(), s.portrait ? cases[i].portrait : cases[i].landscape,
                           std::string(cases[i].what) + (s.portrait ? " (portrait)" : " (landscape)"));
    }
}

TEST_F(RectLayoutTest, ChildrenFollowTheirParentsRectangleAndOffsetsRoundTrip) {
    GameObject* canvas = MakeCanvas();
    RectTransform* panel = MakeBox("Panel", canvas, {100, 0}, {400, 200});
    RectTransform* inner = MakeRect("Inner", panel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    inner->SetOffsetMin({10, 20});
    inner->SetOffsetMax({-30, -40});
    Canvas::ForceUpdateCanvases();
    ExpectRectNear(inner->worldRect(), Rect(340 + 100 + 10, 860 + 20, 360, 140), "inset child");
    EXPECT_EQ(inner->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(inner->offsetMax(), Vector2(-30, -40));
    // Growing the parent grows the stretched child with it.
    panel->SetSizeDelta({600, 200});
    ExpectRectNear(inner->worldRect(), Rect(240 + 100 + 10, 880, 560, 140), "after the parent grew");
    // A scaled parent (a popup's scale-in) scales the child's world corners around the pivot.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRectNear(panel->worldRect(), Rect(540 + 100 - 150, 960 - 50, 300, 100), "scaled parent");
}

// Rectangles are remembered between questions: every change that can move one must show at once.
TEST_F(RectLayoutTest, RememberedRectanglesFollowEveryChangeAboveThem) {
    GameObject* canvas = MakeCanvas();
    RectTransform* outer = MakeBox("Outer", canvas, {0, 0}, {400, 200});
    RectTransform* middle = MakeRect("Middle", outer->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -50});
    RectTransform* leaf = MakeRect("Leaf", middle->gameObject(), {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* other = MakeBox("Other", canvas, {0, 0}, {800, 1000});
    Canvas::ForceUpdateCanvases();
    auto size = [&] { return leaf->rect().size(); };
    EXPECT_EQ(size(), Vector2(150, 150));

    outer->SetSizeDelta({600, 400});  // two levels up
    EXPECT_EQ(size(), Vector2(250, 350));
    middle->SetAnchors({0, 0}, {0.5f, 0.5f});
    EXPECT_EQ(size(), Vector2(100, 150));
    middle->transform()->SetParent(other->transform(), false);  // a new parent of another size
    EXPECT_EQ(size(), Vector2(150, 450));
    GameObject* otherObject = other->gameObject();
    DestroyImmediate(other);  // no parent rectangle any more: the anchored area is empty
    EXPECT_EQ(middle->rect().size(), Vector2(-100, -50));
    EXPECT_EQ(size(), Vector2(-50, -50));
    otherObject->AddComponent<RectTransform>()->SetSizeDelta({400, 300});
    EXPECT_EQ(size(), Vector2(50, 100));
}

// A frame with no rectangle changed places only what moved: a rectangle's transform moved from
// elsewhere is put back by the next layout, a setter given the value it has puts back its own, and a
// change (a parent's size, a new parent, the screen) still places everything it moves.
TEST_F(RectLayoutTest, EachLayoutPutsBackWhatMovedAndFollowsEveryChange) {
    GameObject* canvas = MakeCanvas();
    RectTransform* panel = MakeBox("Panel", canvas, {100, 0}, {400, 200});
    RectTransform* leaf = MakeRect("Leaf", panel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50});
    RectTransform* other = MakeBox("Other", canvas, {-200, 300}, {100, 100});
    Canvas::ForceUpdateCanvases();
    const Rect placed = leaf->worldRect();
    ExpectRectNear(placed, Rect(540 + 100 + 200 - 10 - 50, 960 + 100 - 10 - 50, 50, 50), "placed");

    leaf->transform()->SetLocalPosition({0, 0, 0});
    panel->transform()->SetLocalPosition({0, 0, 0});
    Canvas::ForceUpdateCanvases();
    ExpectRectNear(leaf->worldRect(), placed, "moved from elsewhere, put back");
    leaf->transform()->SetLocalPosition({5, 5, 0});
    leaf->SetSizeDelta({50, 50});
    ExpectRectNear(leaf->worldRect(), placed, "a setter without a change puts back its own");

    panel->SetSizeDelta({600, 200});
    ExpectRectNear(leaf->worldRect(), Rect(540 + 100 + 300 - 10 - 50, 960 + 100 - 10 - 50, 50, 50), "parent grew");
    leaf->transform()->SetParent(other->transform(), false);
    Canvas::ForceUpdateCanvases();
    ExpectRectNear(leaf->worldRect(), Rect(540 - 200 + 50 - 10 - 50, 960 + 300 + 50 - 10 - 50, 50, 50), "new parent");
    Screen::SetSize(540, 960);
    Canvas::ForceUpdateCanvases();
    ExpectRectNear(other->worldRect(), Rect(270 - 100 - 25, 480 + 150 - 25, 50, 50), "half the screen");
}

// Each frame places only the active rectangles: one shown again is placed as its parents are now, and
// from then on is put back like any other when its transform is moved from elsewhere.
TEST_F(RectLayoutTest, HiddenRectanglesArePlacedWhenShownAgain) {
    GameObject* canvas = MakeCanvas();
    RectTransform* panel = MakeBox("Panel", canvas, {100, 0}, {400, 200});
    RectTransform* leaf = MakeRect("Leaf", panel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50});
    RectTransform* other = MakeBox("Other", canvas, {-200, 300}, {100, 100});
    Canvas::ForceUpdateCanvases();
    panel->gameObject()->SetActive(false);
    other->gameObject()->SetActive(false);
    leaf->transform()->SetParent(other->transform(), false);  // moved while hidden
    Canvas::ForceUpdateCanvases();
    other->gameObject()->SetActive(true);
    const Rect underOther(540 - 200 + 50 - 10 - 50, 960 + 300 + 50 - 10 - 50, 50, 50);
    ExpectRectNear(leaf->worldRect(), underOther, "shown under its new parent");

    Engine::Step();  // a frame's layout, with nothing changed since
    leaf->transform()->SetLocalPosition({0, 0, 0});
    Engine::Step();
    Canvas::ForceUpdateCanvases();
    ExpectRectNear(leaf->worldRect(), underOther, "moved from elsewhere after it was shown, put back");
}

using LayoutGroupTest = UiFixture;

TEST_F(LayoutGroupTest, VerticalGroupStacksWithPaddingSpacingAndExpansion) {
    GameObject* canvas = MakeCanvas();
    RectTransform* column = MakeBox("Column", canvas, {0, 0}, {400, 600});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    group->SetChildForceExpandHeight(false);
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        RectTransform* r = MakeBox("Row", column->gameObject(), {0, 0}, {50, 50});
        auto* le = r->gameObject()->AddComponent<LayoutElement>();
        le->SetPreferredHeight(100.0f + 50.0f * i);
        rows.push_back(r);
    }
    Canvas::ForceUpdateCanvases();
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    // Column: x 340..740, top at 1260. Rows are 370 wide, 100/150/200 high, 5 apart, 30 below the top.
    ExpectRectNear(rows[0]->worldRect(), Rect(350, 1260 - 30 - 100, 370, 100), "row 0");
    ExpectRectNear(rows[1]->worldRect(), Rect(350, 1260 - 135 - 150, 370, 150), "row 1");
    ExpectRectNear(rows[2]->worldRect(), Rect(350, 1260 - 290 - 200, 370, 200), "row 2");
    EXPECT_FLOAT_EQ(group->preferredHeight(), 30 + 100 + 150 + 200 + 10 + 40);
}

TEST_F(LayoutGroupTest, HorizontalGroupSharesSurplusByFlexibility) {
    GameObject* canvas = MakeCanvas();
    RectTransform* row = MakeBox("Row", canvas, {0, 0}, {1000, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(false);
    group->SetSpacing(20);
    float preferred[] = {100, 200, 100};
    float flexible[] = {0, 1, 3};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i) {
        RectTransform* c = MakeBox("Cell", row->gameObject(), {0, 0}, {10, 10});
        auto* le = c->gameObject()->AddComponent<LayoutElement>();
        le->SetPreferredWidth(preferred[i]);
        le->SetFlexibleWidth(flexible[i]);
        cells.push_back(c);
    }
    Canvas::ForceUpdateCanvases();
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // 1000 - 400 preferred - 40 spacing = 560 surplus: 140 to the second, 420 to the third.
    float widths[] = {100, 340, 520};
    float x = 40;
    for (int i = 0; i < 3; ++i) {
        ExpectRectNear(cells[i]->worldRect(), Rect(x, 910, widths[i], 100), "cell " + std::to_string(i));
        x += widths[i] + 20;
    }
}

TEST_F(LayoutGroupTest, GridFillsRowsOfFixedColumns) {
    GameObject* canvas = MakeCanvas();
    RectTransform* grid = MakeRect("Grid", canvas, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {500, 500});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 80});
    g->SetSpacing({10, 5});
    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    g->SetConstraintCount(3);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(MakeBox("Cell", grid->gameObject(), {0, 0}, {1, 1}));
    Canvas::ForceUpdateCanvases();
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    ExpectRectNear(cells[0]->worldRect(), Rect(0, 1920 - 80, 100, 80), "first");
    ExpectRectNear(cells[2]->worldRect(), Rect(220, 1920 - 80, 100, 80), "end of the first row");
    ExpectRectNear(cells[4]->worldRect(), Rect(110, 1920 - 165, 100, 80), "second row");
    EXPECT_FLOAT_EQ(g->preferredHeight(), 165);
}
