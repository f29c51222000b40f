#include <vector>

#include "character/CharacterFlipCounter.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

class CharacterFlightTest : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        EquipAndReset();
        start = vb::GameObject::Create("PlayerStart")->transform();
    }
    // Flips counted 7 s after the jump when the player holds from 0.12 s after it for `hold` seconds.
    int FlipsForHold(float hold) {
        character->Reset(start);
        vb::Engine::StepFrames(10);
        character->TapToJump(30, 1);
        while (!character->Jumped()) vb::Engine::Step();
        while (character->TimeSinceJump() < 7.0f) {
            const float t = character->TimeSinceJump();
            if (t > 0.12f && t < 0.12f + hold) {
                character->Flip();
            } else {
                character->Release();
            }
            vb::Engine::Step();
        }
        return character->FlipCounter()->Flips();
    }
    vb::Transform* start = nullptr;
};

// The real ragdoll, spun by the pelvis drive while held: the count grows with the hold and all but
// stops at the release. The values are this build's figures for the default figure and tuning, kept
// to catch changes in the drive, the rig or the counter.
TEST_F(CharacterFlightTest, ScriptedHoldGivesAFlipCountThatGrowsWithTheHold) {
    const std::vector<float> holds = {0.0f, 2.0f, 4.0f, 6.0f};
    std::vector<int> flips;
    for (float hold : holds) flips.push_back(FlipsForHold(hold));
    EXPECT_EQ(flips, (std::vector<int>{0, 2, 4, 5}));
    for (size_t i = 1; i < flips.size(); ++i) EXPECT_GE(flips[i], flips[i - 1]) << "hold " << holds[i];
    EXPECT_EQ(flips.front(), 0) << "no hold, no flip";
}

}  // namespace
}  // namespace Pellow::test
