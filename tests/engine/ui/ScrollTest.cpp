#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ScrollSnap.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace vb;
using namespace vb::test;

namespace {

// A 600x800 view in the middle of the screen over a content rectangle anchored to its top.
struct ScrollView {
    ScrollRect* scroll;
    RectTransform* view;
    RectTransform* content;
};

ScrollView MakeScrollView(GameObject* canvas, Vector2 contentSize, bool horizontal) {
    RectTransform* view = UiFixture::MakeRect("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 800});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = UiFixture::MakeRect("Content", view->gameObject(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, contentSize);
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(horizontal);
    scroll->SetVertical(!horizontal);
    return {scroll, view, content};
}

}  // namespace

using ScrollTest = UiFixture;

TEST_F(ScrollTest, ClampedViewStopsAtTheContentsEdges) {
    ScrollView v = MakeScrollView(MakeCanvas(), {600, 2000}, false);
    v.scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    v.scroll->SetInertia(false);
    // Pull down at the top: nothing moves.
    Drag({540, 900}, {540, 500}, 5);
    EXPECT_FLOAT_EQ(v.content->anchoredPosition().y, 0);
    // Push up by 500: the content follows.
    Drag({540, 600}, {540, 1100}, 5);
    EXPECT_NEAR(v.content->anchoredPosition().y, 500, 0.01f);
    EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), 1 - 500.0f / 1200.0f, 1e-4f);
    // Far past the bottom: it stops where the content's bottom meets the view's.
    Drag({540, 600}, {540, 1900}, 5);
    EXPECT_NEAR(v.content->anchoredPosition().y, 1200, 0.01f);
    EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(ScrollTest, ElasticViewStretchesWithResistanceAndSpringsBack) {
    ScrollView v = MakeScrollView(MakeCanvas(), {600, 2000}, false);
    Queue(InputEvent::Type::PointerDown, {540, 1000});
    Engine::Step();
    Queue(InputEvent::Type::PointerMove, {540, 700});  // pull down 300 past the top
    Engine::StepFrames(2);
    float stretched = v.content->anchoredPosition().y;
    EXPECT_LT(stretched, -10);
    EXPECT_GT(stretched, -300);  // resistance: less than the finger moved
    Queue(InputEvent::Type::PointerUp, {540, 700});
    Engine::StepFrames(60);
    EXPECT_NEAR(v.content->anchoredPosition().y, 0, 0.5f);
}

TEST_F(ScrollTest, InertiaCarriesAFlingAndDecelerates) {
    ScrollView v = MakeScrollView(MakeCanvas(), {600, 20000}, false);
    Drag({540, 600}, {540, 1000}, 4);  // 100 units a frame
    float atRelease = v.content->anchoredPosition().y;
    Engine::StepFrames(10);
    float later = v.content->anchoredPosition().y;
    EXPECT_GT(later, atRelease + 100);
    float speed = v.scroll->velocity().y;
    Engine::StepFrames(30);
    EXPECT_LT(v.scroll->velocity().y, speed * 0.5f);
}

TEST_F(ScrollTest, PagesSnapToTheNearestOrTheNextOnAFastSwipe) {
    GameObject* canvas = MakeCanvas();
    ScrollView v = MakeScrollView(canvas, {1800, 800}, true);
    for (int i = 0; i < 3; ++i) MakeRect("Page", v.content->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {600.0f * i, 0}, {600, 0});
    auto* snap = v.view->gameObject()->AddComponent<ScrollSnap>();
    std::vector<int> pages;
    snap->onPageChanged.AddListener([&](int p) { pages.push_back(p); });
    Engine::Step();
    EXPECT_EQ(snap->currentPage(), 0);

    auto settle = [] { Engine::StepFrames(60); };
    // Slow drag over half a page to the left: the next page.
    Drag({700, 960}, {700 - 360, 960}, 30);
    settle();
    EXPECT_EQ(snap->currentPage(), 1);
    EXPECT_NEAR(v.content->anchoredPosition().x, -600, 0.5f);
    // Slow drag of a fifth of a page: back to where it was.
    Drag({700, 960}, {700 - 120, 960}, 30);
    settle();
    EXPECT_EQ(snap->currentPage(), 1);
    EXPECT_NEAR(v.content->anchoredPosition().x, -600, 0.5f);
    // The same distance, fast: the page turns.
    Drag({700, 960}, {700 - 120, 960}, 2);
    settle();
    EXPECT_EQ(snap->currentPage(), 2);
    EXPECT_NEAR(v.content->anchoredPosition().x, -1200, 0.5f);
    // Code can turn pages too, and not past the last one.
    snap->NextPage();
    settle();
    EXPECT_EQ(snap->currentPage(), 2);
    snap->PreviousPage();
    settle();
    EXPECT_NEAR(v.content->anchoredPosition().x, -600, 0.5f);
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 1}));
}

TEST_F(ScrollTest, RecycledListKeepsAFewCellsAndBindsTheVisibleItems) {
    GameObject* canvas = MakeCanvas();
    ScrollView v = MakeScrollView(canvas, {600, 0}, false);
    v.content->SetAnchors({0, 1}, {1, 1});
    v.content->SetSizeDelta({0, 0});
    RectTransform* cell = MakeRect("Cell", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    auto* list = v.view->gameObject()->AddComponent<RecycledList>();
    list->SetCellTemplate(cell->gameObject());
    list->SetCellHeight(100);
    list->SetSpacing(10);
    std::map<int, int> boundTo;  // cell instance id -> item
    list->SetBindCell([&](GameObject* c, int index) { boundTo[static_cast<int>(c->GetInstanceID())] = index; });
    list->SetItemCount(1000);
    EXPECT_NEAR(v.content->rect().height, 1000 * 110 - 10, 0.01f);
    // 800 high at 110 per item: ceil(7.3) + 2 cells.
    EXPECT_EQ(list->cellCount(), 10);

    list->ScrollTo(500);
    Engine::Step();
    std::set<int> shown;
    for (int c = 0; c < list->cellCount(); ++c) {
        int index = list->IndexOfCell(c);
        shown.insert(index);
        EXPECT_EQ(boundTo[static_cast<int>(list->Cell(c)->GetInstanceID())], index);
        // Each cell sits where its item belongs.
        EXPECT_NEAR(list->Cell(c)->GetComponent<RectTransform>()->anchoredPosition().y, -110.0f * index, 0.01f);
    }
    for (int i = 500; i <= 507; ++i) EXPECT_TRUE(shown.count(i)) << i;
    EXPECT_EQ(list->cellCount(), 10);
}
