#include <cstdio>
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

// The tucked spin turns the figure about its own sideways axis whichever way it faces: the same hold
// winds it up by the same angle at every heading. Each row: a figure facing `heading` degrees about the
// vertical leaps, tucks from 0.12 s after the jump for 1 s, and its windup is read at the release.
TEST_F(CharacterFlightTest, TuckedSpinWindsUpTheSameAtEveryHeading) {
    struct Row {
        float heading;
        float windup = 0;
    };
    std::vector<Row> rows = {{0}, {45}, {90}, {180}};
    for (Row& row : rows) {
        start->SetPositionAndRotation(vb::Vector3::zero(), vb::Quaternion::Euler(0, row.heading, 0));
        character->Reset(start);
        vb::Engine::StepFrames(10);
        character->TapToJump(30, 1);
        while (!character->Jumped()) vb::Engine::Step();
        while (character->TimeSinceJump() < 1.12f) {
            if (character->TimeSinceJump() > 0.12f)
                character->Flip();
            else
                character->Release();
            vb::Engine::Step();
        }
        row.windup = character->FlipCounter()->WindupRotation();
        character->Release();
    }
    for (const Row& row : rows) std::printf("heading %5.1f deg: windup %7.2f deg\n", row.heading, row.windup);
    ASSERT_GT(rows[0].windup, 90.0f) << "the reference spin hardly turned";
    for (const Row& row : rows)
        EXPECT_NEAR(row.windup, rows[0].windup, 3.0f) << "heading " << row.heading;
}

}  // namespace
}  // namespace Pellow::test
