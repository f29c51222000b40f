/*
 * Checks that an objectives bar entry ticks once the flips reach its goal, pops only the first
 * time, and is ticked from the stored best when the screen is shown again.
 */
#include "engine/ui/Image.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/objectives/BarObjective.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/ObjectivesBar.h"

namespace Pellow::test {

using ObjectivesBarTest = ScreenFixture;

TEST_F(ObjectivesBarTest, TicksPopOnceAsFlipsRegister) {
    MakeLevel(2, 0, 4, LevelAward::Bronze);
    auto* screen = LoadScreen<InGameViewModel>("InGameScreen");
    screen->Show();
    ObjectivesBar* bar = screen->ObjectivesBar();
    EXPECT_FALSE(bar->Entry(1)->gameObject()->activeSelf()) << "no silver medal on this level";
    EXPECT_FALSE(bar->BonusEntry()->gameObject()->activeSelf()) << "no bonus task";
    EXPECT_FALSE(bar->Entry(0)->Ticked());

    flips = 2;
    bar->UpdateObjectives();
    EXPECT_TRUE(bar->Entry(0)->Ticked());
    EXPECT_FALSE(bar->Entry(2)->Ticked());
    vb::Transform* tick = bar->Entry(0)->TickImage()->transform();
    EXPECT_FLOAT_EQ(tick->localScale().x, 1.5f) << "the tick pops";
    // Lets the first pop run out, so a scale above 1 after the next update could only come from a
    // second pop.
    Seconds(1.0f);
    flips = 3;
    bar->UpdateObjectives();
    EXPECT_FLOAT_EQ(tick->localScale().x, 1.0f) << "already ticked: no second pop";

    // A stored best at gold ticks every medal at the next attempt's begin.
    StoreBest(4);
    // With no flips in the new attempt, the gold tick, absent at 2 flips, has to come from the
    // stored best.
    flips = 0;
    screen->Show();
    EXPECT_TRUE(bar->Entry(0)->Ticked());
    EXPECT_TRUE(bar->Entry(2)->Ticked());
}

}  // namespace Pellow::test
