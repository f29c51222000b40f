/*
 * Feeds hand-written frames of input to the joystick, the velocity reader and the horizontal
 * reader and checks the numbers they give. The first two keep state between Step calls, so the
 * order of steps matters within a test; SideFor works from its arguments alone.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "gameflow/HorizontalInput.h"
#include "gameflow/InputVelocityHandler.h"
#include "gameflow/XYInputHandler.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {

class InputReadersTest : public vb::test::EngineFixture {};

// The joystick's base follows a finger that strays past the radius, and the output never exceeds 1.
TEST_F(InputReadersTest, JoystickBaseFollowsTheFingerBeyondItsRadius) {
    auto* stick = vb::GameObject::Create("Stick")->AddComponent<XYInputHandler>();
    stick->Step(true, true, {500, 500}, false);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0);
    // The press at 500 set the base, and 50 of a radius of 100 gives 0.5.
    stick->Step(true, false, {550, 500}, false);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    stick->Step(true, false, {800, 500}, true);  // 300 away: the base moves to 700
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1.0f);
    EXPECT_TRUE(stick->Jump());
    // (650 - 700) / 100 = -0.5. Measured from the first press at 500, the result would be
    // positive.
    stick->Step(true, false, {650, 500}, false);  // back 50 from the dragged base
    EXPECT_FLOAT_EQ(stick->Horizontal(), -0.5f);
    stick->Step(false, false, {0, 0}, false);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0);
}

TEST_F(InputReadersTest, VelocityIsZeroOnTheFirstHeldFrame) {
    auto* reader = vb::GameObject::Create("Velocity")->AddComponent<InputVelocityHandler>();
    reader->Step(true, {10, 10});
    EXPECT_FLOAT_EQ(reader->Velocity().x, 0);
    reader->Step(true, {14, 7});
    EXPECT_FLOAT_EQ(reader->Velocity().x, 4);
    EXPECT_FLOAT_EQ(reader->Velocity().y, -3);
    // Releasing forgets the last position. Otherwise the next press would report a jump of 10 from
    // here, or 26 from the last held point.
    reader->Step(false, {30, 30});
    reader->Step(true, {40, 40});
    EXPECT_FLOAT_EQ(reader->Velocity().x, 0);
}

TEST_F(InputReadersTest, HorizontalSideIsSteeperOnWideScreensAndClamped) {
    EXPECT_FLOAT_EQ(HorizontalInput::SideFor(500, 1000, 1000, 1.5f), 0);
    // Square screen: factor 1.5 x 2 = 3, so 10% right of centre gives 0.6.
    EXPECT_FLOAT_EQ(HorizontalInput::SideFor(600, 1000, 1000, 1.5f), 0.6f);
    // 40% right of centre times 3 is 1.2, cut to 1; the left edge below gives -1.5, cut to -1.
    EXPECT_FLOAT_EQ(HorizontalInput::SideFor(900, 1000, 1000, 1.5f), 1.0f);
    EXPECT_FLOAT_EQ(HorizontalInput::SideFor(0, 1000, 1000, 1.5f), -1.0f);
}

}  // namespace Pellow::test
