/*
 * Drives height animations and a drag handle step by step and checks the sizes, positions and
 * events they leave. The animation tests start AnimateRectHeight on a rectangle and let engine
 * frames carry it, reading the height and the number of running animations in between. The handle
 * test steps no frames: it calls the pointer methods itself, in the order press, drag, release,
 * and counts the two events.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "kit/ui/UIDrag.h"
#include "kit/ui/ViewAnimation.h"
#include "tests/support/EngineFixture.h"

namespace Brightloop::test {
namespace {

class InterfaceKitTest : public vb::test::EngineFixture {
protected:
    vb::RectTransform* MakeRect(const char* name, vb::Transform* parent, vb::Vector2 size) {
        vb::GameObject* go = vb::GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        auto* r = go->AddComponent<vb::RectTransform>();
        r->SetSizeDelta(size);
        return r;
    }
    float Height(vb::RectTransform* r) const { return r->sizeDelta().y; }
};

TEST_F(InterfaceKitTest, AHeightAnimationRunsOnUnscaledTimeAndEndsExactlyOnItsTarget) {
    vb::RectTransform* r = MakeRect("Row", nullptr, {100, 100});
    // With scaled time stopped, movement in the frames below can come from unscaled time alone.
    vb::Time::SetTimeScale(0.0f);
    int steps = 0;
    ViewAnimation::AnimateRectHeight(r, 300.0f, 0.2f, [&] { ++steps; });
    EXPECT_TRUE(ViewAnimation::IsAnimating(r));
    vb::Engine::StepFrames(6);  // 0.1 s
    // Six of twelve frames give 100 + 200 / 2 = 200. At even speed a frame adds about 16.7, so a
    // tolerance of 12 is less than one frame.
    EXPECT_NEAR(Height(r), 200.0f, 12.0f) << "half-way while the game is paused";
    vb::Engine::StepFrames(10);
    // Sixteen frames have passed where twelve suffice. The comparison is exact, so the last step
    // has to land on the target itself.
    EXPECT_EQ(Height(r), 300.0f);
    EXPECT_FALSE(ViewAnimation::IsAnimating(r)) << "the record goes with the animation";
    // 0.2 s is twelve frames; one more or less is allowed for rounding at the ends.
    EXPECT_GE(steps, 11);
    EXPECT_LE(steps, 13) << "one step a frame, none after the end";
    vb::Time::SetTimeScale(1.0f);
}

TEST_F(InterfaceKitTest, ASecondAnimationStopsTheFirstAndStartsWhereItWas) {
    vb::RectTransform* r = MakeRect("Row", nullptr, {100, 0});
    int firstSteps = 0;
    ViewAnimation::AnimateRectHeight(r, 400.0f, 0.2f, [&] { ++firstSteps; });
    vb::Engine::StepFrames(6);
    float reached = Height(r);
    // The later checks need a height well inside the range: half of 400 is about 200.
    ASSERT_GT(reached, 100.0f);
    ASSERT_LT(reached, 300.0f);
    int stepsBefore = firstSteps;
    ViewAnimation::AnimateRectHeight(r, 0.0f, 0.2f);
    EXPECT_EQ(ViewAnimation::runningCount(), 1u);
    vb::Engine::Step();
    EXPECT_LT(Height(r), reached) << "down from the height reached, not from the first start";
    // One frame takes roughly a twelfth off, about 200 to 183. A jump straight to the target would
    // fall below the 160 allowed here.
    EXPECT_GT(Height(r), reached * 0.8f);
    vb::Engine::StepFrames(15);
    EXPECT_EQ(Height(r), 0.0f);
    EXPECT_EQ(firstSteps, stepsBefore) << "the first animation stopped";
}

TEST_F(InterfaceKitTest, AnimatingWithoutARectangleIsAnError) {
    vb::GameObject* go = vb::GameObject::Create("Plain");
    auto* drag = go->AddComponent<UIDrag>();
    vb::LogCapture log;
    // The component passed in sits on an object without a rectangle. The call must log the
    // object's name and leave no running record behind.
    ViewAnimation::AnimateRectHeight(drag, 10.0f, 0.2f);
    EXPECT_TRUE(log.Contains("Plain has no RectTransform", vb::LogLevel::Error));
    EXPECT_EQ(ViewAnimation::runningCount(), 0u);
}

TEST_F(InterfaceKitTest, AHandleTellsATapFromADrag) {
    vb::GameObject* canvas = vb::GameObject::Create("Canvas");
    canvas->AddComponent<vb::RectTransform>()->SetSizeDelta({1080, 1920});
    canvas->AddComponent<vb::Canvas>();
    vb::RectTransform* menu = MakeRect("Menu", canvas->transform(), {200, 200});
    vb::RectTransform* handleRect = MakeRect("Handle", menu->transform(), {100, 100});
    auto* handle = handleRect->gameObject()->AddComponent<UIDrag>();
    handle->target = menu;
    int clicks = 0, drags = 0;
    handle->Clicked.Subscribe([&] { ++clicks; });
    handle->FinishedDragging.Subscribe([&] { ++drags; });

    vb::PointerEventData e;
    e.position = {500, 500};
    // Press and release with no OnDrag between them make a click, and the target stays where it
    // was.
    handle->OnPointerDown(e);
    handle->OnPointerUp(e);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drags, 0);
    EXPECT_EQ(menu->anchoredPosition(), vb::Vector2(0, 0));

    handle->OnPointerDown(e);
    e.position = {530, 480};
    handle->OnDrag(e);
    e.position = {560, 460};
    handle->OnDrag(e);
    handle->OnPointerUp(e);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drags, 1);
    vb::Vector2 moved = menu->anchoredPosition();
    EXPECT_GT(moved.x, 0.0f);
    EXPECT_LT(moved.y, 0.0f);
    // The pointer went from (500, 500) to (560, 460), a path of (60, -40). The ratio is compared,
    // not the distance, because the canvas may scale pointer units.
    EXPECT_FLOAT_EQ(moved.x / moved.y, -60.0f / 40.0f) << "by the pointer's path, in the parent's units";

    // The previous press ended as a drag; this one must not inherit that, or the click would be
    // lost.
    handle->OnPointerDown(e);
    handle->OnPointerUp(e);
    EXPECT_EQ(clicks, 2) << "each press starts afresh";
}

}  // namespace
}  // namespace Brightloop::test
